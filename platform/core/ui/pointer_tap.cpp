/*
 * Turns screen points into button clicks. PointerPress keeps the button found at the press and, on
 * release, compares it with a fresh lookup before clickAt delivers the click.
 */
#include "platform/core/ui/pointer_tap.h"

#include "platform/core/game_object.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/event_system.h"
#include "platform/core/ui/graphic.h"

namespace fw {

ObjectRef buttonAt(Vec2 p) {
    // Only the topmost hit counts: a graphic with no button above it hides any button behind it.
    Graphic* hit = EventSystem::raycast(p);
    if (!hit) return {};
    Button* b = hit->gameObject().getComponentInParent<Button>();
    return b ? b->gameObject().ref() : ObjectRef{};
}

void clickAt(Vec2 p) {
    if (EventSystem* es = EventSystem::current()) {
        es->pointerClick(p);
        return;
    }
    // A scene without an event system still takes taps on its buttons.
    if (GameObject* o = buttonAt(p).get())
        if (Button* b = o->getComponent<Button>()) b->click();
}

void PointerPress::down(Vec2 p) {
    pressed_ = buttonAt(p);
}

bool PointerPress::up(Vec2 p) {
    ObjectRef pressed = pressed_;
    pressed_ = {};
    // Without the first test, a press and release both off any button would compare equal and
    // click.
    if (!pressed || buttonAt(p) != pressed) return false;
    clickAt(p);
    return true;
}

}  // namespace fw
