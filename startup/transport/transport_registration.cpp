// The store's class-wide operations that live with the transport join the store's own
// registrations ("none" is the empty value both ways).

#include "platform/core/registry.h"
#include "startup/config/agame_utils.h"
#include "startup/config/late_registration.h"
#include "startup/config/optional_codec.h"
#include "startup/config/quorvane_ads.h"

namespace {

using KzvAdSdk::QuorvaneAds;

// The initializer runs while the program's static objects are set up, which hands the operations
// over without an explicit call. The comma drops the result of addStaticOps and leaves true,
// giving the otherwise unread constant a value.
[[maybe_unused]] const bool kQuorvaneAdsOps =
    (KzvAdSdk::addStaticOps(+[](fw::TypeBuilder<QuorvaneAds>& r) {
         r.staticOp("init", &QuorvaneAds::init);
         r.staticOp("GetProductName", &QuorvaneAds::GetProductName);
         r.staticOp("isapppresent", &QuorvaneAds::isapppresent);
         r.staticOp("getUniqueID", &QuorvaneAds::getUniqueID);
         r.staticOp("getaddsurlpackage", &QuorvaneAds::getaddsurlpackage);
         r.staticOp("InitializeAllAdNetworks", &QuorvaneAds::InitializeAllAdNetworks);
         r.staticOp("VideoAdRewardedEvent", &QuorvaneAds::VideoAdRewardedEvent);
     }),
     true);

// Works as the constant above does, for AGameUtils. The names in quotes are what lookups by name
// see, so renaming a method must leave its string alone.
[[maybe_unused]] const bool kAGameUtilsOps =
    (KzvAdSdk::addStaticOps(+[](fw::TypeBuilder<AGameUtils>& r) {
         r.staticOp("initAnalytics", &AGameUtils::initAnalytics);
         r.staticOp("rateUsLink", &AGameUtils::rateUsLink);
         r.staticOp("moreAppsLink", &AGameUtils::moreAppsLink);
     }),
     true);

}  // namespace
