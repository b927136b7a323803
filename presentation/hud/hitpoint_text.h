#pragma once
// A floating damage number: "Show" writes the value, 2 s later "DelayedDisabled" hides the
// object and removes it 1 s after that.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/ui/text.h"

class Hitpoint_Text : public fw::Component {
  public:
    static constexpr double kShowSeconds = 2;
    static constexpr double kRemoveSeconds = 1;

    fw::Ref<fw::Text> hitpointText;

    void Show(std::int32_t damage);  // Plain decimal text; schedules DelayedDisabled.
    void DelayedDisabled();          // Hides the object; removes it 1 s later.
};
