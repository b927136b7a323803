#pragma once
// Firebase Analytics kit: a dependency check that completes asynchronously, and events by name.
// Events go out as service "firebase".

#include <functional>
#include <string>
#include <string_view>

#include "platform/analytics/completion_queue.h"
#include "platform/analytics/event_sink.h"

namespace fw::analytics {

// Outcome of the dependency check; only Available means the kit can be used.
enum class DependencyStatus {
    Available,
    UnavailableMissing,
    UnavailableDisabled,
    UnavailableUpdateRequired,
    UnavailableOther,
};
std::string_view dependencyStatusName(DependencyStatus status);  // E.g. "Available".

class FirebaseAnalytics {
  public:
    FirebaseAnalytics(EventSink& sink, CompletionQueue& completions)
        : sink_(sink), completions_(completions) {}

    // Checks (and would fix) the kit's dependencies; `onComplete` gets the status in a later
    // frame. Every call completes on its own.
    void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete);
    // What the device reports to later checks (default Available); lets runs play a broken one.
    void setDependencyStatus(DependencyStatus status) { status_ = status; }
    DependencyStatus dependencyStatus() const { return status_; }

    void logEvent(std::string name, Params params = {});  // Sends one event.

  private:
    EventSink& sink_;
    CompletionQueue& completions_;
    DependencyStatus status_ = DependencyStatus::Available;
};

}  // namespace fw::analytics
