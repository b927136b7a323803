/*
 * Answers dependency checks through the completion queue and passes events straight to the sink.
 */
#include "platform/analytics/firebase.h"

#include <utility>

namespace fw::analytics {

std::string_view dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // A value outside the enum reads as UnavailableOther.
    return "UnavailableOther";
}

// If the status is Available at the call and changed before delivery, `onComplete` still gets
// Available.
void FirebaseAnalytics::checkAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> onComplete) {
    // The status is the one at the time of the check, not of the delivery.
    completions_.post([status = status_, done = std::move(onComplete)] {
        if (done) done(status);
    });
}

// Does not consult the dependency status: events go out even while it is unavailable.
void FirebaseAnalytics::logEvent(std::string name, Params params) {
    sink_.send("firebase", std::move(name), std::move(params));
}

}  // namespace fw::analytics
