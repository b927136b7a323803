#pragma once
// Shows or hides another object, e.g. from a button binding or a delayed call.

#include "platform/core/component.h"

namespace fw {

class ActiveSwitch : public Component {
  public:
    ObjectRef target;  // The object to switch; when empty (or removed) a warning is logged.

    void SetActive(bool active);  // Sets the target's own active flag.
    void Toggle();                // Flips the target's own active flag.

  private:
    GameObject* targetOrWarn(const char* op);
};

}  // namespace fw
