/*
 * Tells the banner adapters where to place their banners, reading the scene's live component at
 * each call and falling back to fixed defaults without one.
 */
#include "ads/adapters/ads_utils.h"

#include "ads/adapters/adapter_support.h"
#include "platform/core/register.h"

FW_REGISTER(AdsUtils, "AdsUtils") {
    r.field("GameBannerPositionObj", &AdsUtils::GameBannerPositionObj);
    r.field("GameBIGBannerPositionObj", &AdsUtils::GameBIGBannerPositionObj);
    r.staticField("instance", &AdsUtils::instance);
}

void AdsUtils::onStart() {
    // Overwrites unconditionally, so when several components exist the last one to start is the
    // one read.
    instance = this;
}

AdsUtils* AdsUtils::live() {
    return fw::adapters::liveInstance<AdsUtils>(instance);
}

AdsUtils::BannerPosition AdsUtils::bannerPosition() {
    AdsUtils* utils = live();
    return utils ? utils->GameBannerPositionObj : BannerPosition::BOTTOM;
}

AdsUtils::BIGBannerPosition AdsUtils::bigBannerPosition() {
    AdsUtils* utils = live();
    return utils ? utils->GameBIGBannerPositionObj : BIGBannerPosition::LEFT;
}
