#pragma once
// Slow motion: DoSlowmotion drops the time scale to slowdownFactor; each frame after that the
// scale climbs back to 1 over slowdownLength seconds of real time while canRevert is set (or
// at once with speedyRecovery). The fixed physics step follows the scale (0.02 × scale).

#include "platform/core/component.h"

class TimeManager : public fw::Component {
  public:
    static constexpr double kBaseFixedStep = 0.02;

    float slowdownFactor = 0.05f;
    float slowdownLength = 2;
    bool canRevert = true;
    bool speedyRecovery = false;  // Own.

    void onUpdate() override;

    // Scale = slowdownFactor; with _revert the next frame restores full speed at once.
    void DoSlowmotion(bool _revert);
    void ResetTime();      // Gradual recovery from now on.
    void NormaliseTime();  // Full speed now.

  private:
    void setScale(double scale);
};
