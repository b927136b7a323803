/*
 * Picks one field each frame and writes its progress to the text. counts_ remembers each field's
 * last count so a change can be noticed, and current_ carries the choice to the next frame.
 */
#include "presentation/views/field_progress.h"

#include <algorithm>
#include <cmath>

#include "gameplay/fields/field_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/world.h"

FW_REGISTER(FieldProgress, "FieldProgress") {
    r.field("text", &FieldProgress::text);
    r.field("panel", &FieldProgress::panel);
    r.field("prefix", &FieldProgress::prefix);
}

std::string FieldProgress::format(int worked, int tiles) {
    // Clamped both ways: 41 of 40 reads "40/40". A negative tile count is taken as 0, which also
    // keeps the bounds given to clamp in order.
    return std::to_string(std::clamp(worked, 0, std::max(0, tiles))) + "/" +
           std::to_string(std::max(0, tiles));
}

void FieldProgress::onUpdate() {
    Field_Manager* shown = current_.get();
    if (shown && (!shown->isLive() || shown->totalChild <= 0)) shown = nullptr;
    Field_Manager* first = nullptr;
    Field_Manager* changed = nullptr;
    for (fw::Component* c : world().componentsOfType(fw::Registry::get().of<Field_Manager>())) {
        auto* f = static_cast<Field_Manager*>(c);
        if (f->totalChild <= 0) continue;
        if (!first) first = f;
        // First sight only records the count. If several fields change in one frame, the last one
        // visited wins.
        auto [it, added] = counts_.try_emplace(f->id(), f->triggerCounter);
        if (!added && it->second != f->triggerCounter) changed = f;
        it->second = f->triggerCounter;
    }
    // A changed field comes first, then the one already shown, then the first with tiles.
    shown = changed ? changed : shown ? shown : first;
    current_ = shown;
    if (fw::GameObject* p = panel.get()) p->setActive(shown != nullptr);
    if (fw::Text* t = text.get()) {
        t->text = shown ? prefix + format(int(std::lround(shown->triggerCounter)),
                                          int(std::lround(shown->totalChild)))
                        : std::string();
    }
}
