#pragma once
// The on-screen touch panel: a joystick, a touch pad and two attack buttons. Its operations are
// bound to screen events. An empty icon list leaves the first attack button's icon unchanged.

#include <string>
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class MobileControlsUI : public fw::Component {
  public:
    struct IconImages {
        std::string name;
        std::string sprite;  // Sprite asset name.

        static void describe(fw::RecordBuilder<IconImages>& b);
    };

    fw::ObjectRef joystick;
    fw::ObjectRef touchPad;
    fw::ObjectRef attack1;  // Its first child carries the icon image.
    fw::ObjectRef attack2;
    std::vector<IconImages> attacksIcons;

    // Deactivates the joystick and both attack buttons; the touch pad stays active.
    void DisableAllControls();
    // Shows the first icon named `_name` (else the first icon) on the first attack button.
    void ChangeAttackButtonImage(std::string _name);
};
