/*
 * Sets the world's time scale and keeps the physics step in proportion to it. Two flags steer
 * onUpdate: DoSlowmotion(false) clears both, so the slow scale holds until ResetTime or
 * NormaliseTime sets canRevert again, while DoSlowmotion(true) sets both and the next update jumps
 * to 1.
 */
#include "gameplay/outcome/time_manager.h"

#include <algorithm>
#include <sstream>

#include "platform/core/register.h"
#include "platform/core/world.h"

void TimeManager::setScale(double scale) {
    world().setTimeScale(scale);
    world().setFixedDeltaTime(world().time().timeScale * kBaseFixedStep);
}

void TimeManager::onUpdate() {
    const double scale = world().time().timeScale;
    // A scale of 0 means stopped time, which recovery must not restart.
    if (scale == 0 || !canRevert) return;
    if (speedyRecovery) {
        NormaliseTime();
        return;
    }
    const double length = slowdownLength > 0 ? slowdownLength : 0;
    // Real time drives the climb: with length 2, a 0.1 s frame adds 0.05. A length of 0 skips the
    // division and goes straight to 1.
    const double raised = length > 0 ? scale + world().time().unscaledDeltaTime / length : 1;
    setScale(std::clamp(raised, 0.0, 1.0));
}

void TimeManager::DoSlowmotion(bool _revert) {
    setScale(slowdownFactor);
    canRevert = _revert;
    speedyRecovery = _revert;
    std::ostringstream line;
    line << world().time().timeScale << " " << world().time().fixedDeltaTime;
    world().log().info(line.str());
}

void TimeManager::ResetTime() {
    canRevert = true;
    speedyRecovery = false;
}

void TimeManager::NormaliseTime() {
    canRevert = true;
    speedyRecovery = true;
    setScale(1);
}

FW_REGISTER(TimeManager, "TimeManager") {
    r.field("slowdownFactor", &TimeManager::slowdownFactor);
    r.field("slowdownLength", &TimeManager::slowdownLength);
    r.field("canRevert", &TimeManager::canRevert);
    r.field("speedyRecovery", &TimeManager::speedyRecovery);
    r.op("DoSlowmotion", &TimeManager::DoSlowmotion);
    r.op("ResetTime", &TimeManager::ResetTime);
    r.op("NormaliseTime", &TimeManager::NormaliseTime);
}
