/*
 * Turns a label into the button and screen point a tap should use. The drawn elements are walked
 * in drawing order; those that read as an interactable button's label are compared with the wanted
 * one and gathered as exact or case-insensitive matches. Each match is probed with buttonAt at its
 * centre, and the lists are then searched from the end, where the topmost elements are. Label
 * reading for a single button shares the same text and picture helpers but needs no drawn screen.
 */
#include "platform/core/ui/tap_target.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/pointer_tap.h"
#include "platform/core/ui/ui_walk.h"
#include "platform/core/world.h"

namespace fw {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // The size test comes first because this form of std::equal assumes b is as long as a. The
    // casts matter too: std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A sprite or texture name is enough, even when no picture data is set; components that are not
// live don't count.
bool showsPicture(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (!c->isLive()) continue;
        if (auto* i = dynamic_cast<const Image*>(c.get());
            i && (i->spriteData || !i->sprite.empty()))
            return true;
        if (auto* r = dynamic_cast<const RawImage*>(c.get());
            r && (r->texture || !r->textureName.empty()))
            return true;
    }
    return false;
}

// Depth first, the object before its children, so a text on the button wins over one inside it. An
// inactive child is skipped with all that lies below it.
std::string firstTextBelow(const GameObject& o) {
    if (std::string t = drawnText(o); !t.empty()) return t;
    for (const GameObject* c : o.transform().children()) {
        if (!c->activeInHierarchy()) continue;
        if (std::string t = firstTextBelow(*c); !t.empty()) return t;
    }
    return {};
}

}  // namespace

std::string buttonLabel(const GameObject& button) {
    if (std::string t = firstTextBelow(button); !t.empty()) return t;
    return showsPicture(button) ? button.name() : std::string();
}

std::optional<TapTarget> findTapTarget(World& world, std::string_view label,
                                       std::vector<std::string>* labels) {
    std::vector<TapTarget> exact, loose;
    std::vector<DrawnElement> drawn = drawnElements(world);
    std::unordered_map<const GameObject*, Rect> visible;
    // Filled before the main loop because a text has to look up the visible part of its button,
    // which is another element.
    for (const DrawnElement& e : drawn) visible[e.object] = e.visible;
    for (const DrawnElement& e : drawn) {
        if (e.alpha <= 0.001f || e.visible.width <= 0 || e.visible.height <= 0) continue;
        // A text reads as the label of the button it is on or in.
        std::string text = drawnText(*e.object);
        Button* b = nullptr;
        std::string read;
        if (!text.empty()) {
            b = e.object->getComponentInParent<Button>();
            // A button with a picture and a text child can match twice: by the text here, and by
            // its object name when its own element is visited.
            read = text;
        } else if (auto* own = e.object->getComponent<Button>(); own && showsPicture(*e.object)) {
            b = own;
            read = e.object->name();
        }
        if (!b || !b->isInteractable()) continue;
        if (labels) labels->push_back(read);
        bool isExact = read == label;
        if (!isExact && !sameIgnoringCase(read, label)) continue;
        // The point is the centre of the button's visible part.
        auto own = visible.find(&b->gameObject());
        // The button's own visible part is preferred; when it was not drawn or has no visible
        // width, the text's visible part supplies the point.
        Rect area = own != visible.end() && own->second.width > 0 ? own->second : e.visible;
        TapTarget t{b->gameObject().ref(), area.center(), false};
        t.reachable = buttonAt(t.point) == t.button;
        (isExact ? exact : loose).push_back(t);
    }
    // An exact match wins even when it is covered and a case-insensitive one is reachable; the
    // second list counts only when the first is empty.
    for (auto* list : {&exact, &loose}) {
        if (list->empty()) continue;
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (it->reachable) return *it;
        return list->back();
    }
    return std::nullopt;
}

}  // namespace fw
