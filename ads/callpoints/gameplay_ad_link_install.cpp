// Installs the banner-host steps that a level's outcome reaches through GameplayAdLink. Nothing
// references this file: the ad library is linked whole, so its initialiser runs in every
// program that has the ad layer.

#include "ads/callpoints/banner_host_steps.h"
#include "ads/links/gameplay_ad_link.h"

namespace {

[[maybe_unused]] const bool kInstalled = [] {
    GameplayAdLink::callAdWarning = [](GameplayAdLink::Warning type) {
        banner_host::callAdWarning(type == GameplayAdLink::Warning::Gameplay
                                       ? AdsMainManagerController::AdType::GP
                                       : AdsMainManagerController::AdType::SELECTION);
    };
    GameplayAdLink::hideBigBanner = banner_host::hideBigBanner;
    GameplayAdLink::requestSmartBanner = banner_host::requestSmartBanner;
    return true;
}();

}  // namespace
