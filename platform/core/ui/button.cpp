#include "platform/core/ui/button.h"

#include "platform/core/register.h"
#include "platform/core/ui/canvas_group.h"

namespace fw {

FW_REGISTER(Button, "Button") {
    r.op("isInteractable", &Button::isInteractable);
    r.field("interactable", &Button::interactable);
    r.field("onClick", &Button::onClick);
    r.field("normalColor", &Button::normalColor);
    r.field("highlightedColor", &Button::highlightedColor);
    r.field("pressedColor", &Button::pressedColor);
    r.field("disabledColor", &Button::disabledColor);
    r.op("click", &Button::click);
}

bool Button::isInteractable() const {
    return interactable && isLive() && CanvasGroup::interactableAt(gameObject());
}

bool Button::click() {
    if (!isInteractable()) return false;
    // The bindings may change the button (or remove its object at frame end); the listener
    // list is read after them, as they left it.
    Ref<Button> self(this);
    fw::invoke(onClick);
    if (Button* b = self.get()) b->listeners.fire();
    return true;
}

}  // namespace fw
