/*
 * Reads one stored number and passes it on as a yes or no to the ad networks and the analytics
 * kits of the world.
 */
#include "startup/consent/consent_state.h"

#include "platform/adnet/sandbox.h"
#include "platform/analytics/analytics.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"

void ShareConsentState(fw::World& world) {
    // Every value other than 0 counts as consent.
    bool granted = world.prefs().getInt("ConsentAd") != 0;
    fw::adnet::sandbox(world).setPersonalizedAds(granted);
    fw::analytics::kits(world).setConsent(granted ? fw::analytics::Consent::Granted
                                                  : fw::analytics::Consent::Denied);
}
