// The game-identity operations of the ad kit: Flurry start and the store links.

#include "platform/analytics/analytics.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "startup/config/agame_utils.h"
#include "startup/transport/store_link.h"

void AGameUtils::initAnalytics() {
    fw::analytics::kits().flurry().start(FLURRY_ID);
}

void AGameUtils::rateUsLink() {
    fw::World::current().device().openURL(kzvstore::marketLink("details", "id", PACKAGE_NAME));
}

void AGameUtils::moreAppsLink() {
    fw::World::current().device().openURL(
        kzvstore::marketLink("search", "q", "pub:" + MORE_APPS_DN));
}
