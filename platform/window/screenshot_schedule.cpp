/*
 * Keeps shots sorted by time, with next_ dividing those already handled from those still to come;
 * both afterDraw() and finish() advance it.
 */
#include "platform/window/screenshot_schedule.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/window/offscreen.h"

namespace fw::window {

// The search starts at next_, so a shot added with a time already past becomes due at the next
// afterDraw().
void ScreenshotSchedule::add(double time, std::string path) {
    auto at = std::upper_bound(shots_.begin() + std::ptrdiff_t(next_), shots_.end(), time,
                               [](double t, const Shot& s) { return t < s.time; });
    shots_.insert(at, Shot{time, std::move(path)});
}

void ScreenshotSchedule::take(World& world, const Shot& shot) {
    std::string error;
    std::vector<std::string> lines;
    if (overlay) lines = overlay(world);
    // A failed shot is recorded in errors_ and not retried, since next_ has already moved on.
    if (writeScreenshot(world, shot.path, error, overlay ? &lines : nullptr))
        ++taken_;
    else
        errors_.push_back(shot.path + ": " + error);
}

void ScreenshotSchedule::afterDraw(World& world) {
    double now = world.time().unscaledTime;
    while (next_ < shots_.size() && shots_[next_].time <= now + 1e-9) take(world, shots_[next_++]);
}

void ScreenshotSchedule::finish(World& world) {
    while (next_ < shots_.size()) take(world, shots_[next_++]);
}

}  // namespace fw::window
