#pragma once
// A destination for anything tagged "Player". Each time it is shown it places the level
// manager's marker on itself and, with HasDirection, turns the direction arrows to itself. A
// "Player" collider entering while it is pending completes it: done, trigger and marker hidden,
// and with HasDirection the arrows switched off. A destination never re-arms.

#include "platform/core/component.h"
#include "platform/core/handle.h"

class DetectTrigger : public fw::Component {
  public:
    static constexpr const char* kPlayerTag = "Player";

    bool HasDirection = true;
    bool done = false;
    fw::ObjectRef Elemental;  // Own: the marker it placed.

    void onEnable() override;
    void onTriggerEnter(fw::Collider& other) override;

    void Check_Completed();  // Completed from outside: done, object hidden.
};
