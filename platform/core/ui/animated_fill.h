#pragma once
// Drives the fill of the Image on its object from the Animator there: the fill is the current
// state's progress through its pass (layer 0), looping states starting over, one-pass states
// holding full. A loading bar's "Fill" state with a speed parameter fills at that speed.

#include "platform/core/component.h"

namespace fw {

class AnimatedFill : public Component {
  public:
    void onUpdate() override;
};

}  // namespace fw
