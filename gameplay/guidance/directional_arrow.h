#pragma once
// A 3D arrow that points at the current destination. In the late update it turns about the
// vertical axis only, towards (target x, own height, target z); without a target (never set,
// or its object removed) it hides itself.

#include "platform/core/component.h"
#include "platform/core/handle.h"

class DirectionalArrow : public fw::Component {
  public:
    fw::ObjectRef target;

    void onLateUpdate() override;

    void UpdateTarget(fw::ObjectRef _target);  // Sets target and shows the arrow.
};
