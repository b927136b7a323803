/*
 * Asks for a dependency check when the component starts and only logs the outcome.
 */
#include "startup/transport/firebase_initial.h"

#include <string>

#include "platform/analytics/analytics.h"
#include "platform/core/register.h"

FW_REGISTER(FirebaseInitial, "FirebaseInitial") {}

void FirebaseInitial::onStart() {
    // The callback captures the log instead of the component, so it can answer after the component
    // is gone; the log itself has to outlive the check.
    fw::Log* log = &world().log();
    fw::analytics::kits(world()).firebase().checkAndFixDependenciesAsync(
        [log](fw::analytics::DependencyStatus status) {
            if (status == fw::analytics::DependencyStatus::Available) {
                log->error("FirebaseApp is Ready");
                return;
            }
            log->error("FirebaseApp is Not to use");
            log->error("Could not resolve all Firebase dependencies: " +
                       std::string(fw::analytics::dependencyStatusName(status)));
        });
}
