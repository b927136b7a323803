#pragma once
// A button: a click fires the authored bindings in order, then the code listeners.

#include <vector>

#include "platform/core/binding.h"
#include "platform/core/component.h"
#include "platform/core/ui/listeners.h"

namespace fw {

class Button : public Component {
  public:
    bool interactable = true;
    std::vector<Binding> onClick;
    Listeners<> listeners;  // Runtime only: not authored, not copied.

    // Transition tints the window draws the button's graphic with.
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, enabled, active in the hierarchy and allowed by the canvas groups above.
    bool isInteractable() const;
    // Fires bindings then listeners when isInteractable(); returns whether it fired.
    bool click();
};

}  // namespace fw
