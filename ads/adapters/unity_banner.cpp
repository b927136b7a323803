/*
 * Loads, shows and hides the network's banner and reports its state to the mediation controller.
 * Loading and showing are separate requests: the show path only polls for readiness and never
 * starts a load itself. unitybannershow records what was asked for, while the controller's
 * is_unitybanner is set from the kit's callbacks, so the two can differ while a show is still
 * waiting.
 */
#include "ads/adapters/unity_banner.h"

#include "ads/adapters/adapter_support.h"
#include "platform/adnet/unityads.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "startup/config/ad_ids.h"

using fw::adapters::controller;
using fw::adapters::guarded;
using fw::unityads::Advertisement;
using KzvAdSdk::AdIDs;

FW_REGISTER(UnityBanner, "UnityBanner") {
    r.field("unitybannershow", &UnityBanner::unitybannershow);
    r.op("LoadBanner", &UnityBanner::LoadBanner);
    r.op("ShowUnityBanner", &UnityBanner::ShowUnityBanner);
    r.op("HideBanner", &UnityBanner::HideBanner);
    r.routine("ShowBannerWhenReady", &UnityBanner::ShowBannerWhenReady);
    r.op("OnLoad", &UnityBanner::OnLoad);
    r.op("OnLoadError", &UnityBanner::OnLoadError);
    r.op("OnBannerShow", &UnityBanner::OnBannerShow);
    r.op("OnBannerHide", &UnityBanner::OnBannerHide);
    r.staticField("BannerAds_ins", &UnityBanner::BannerAds_ins);
}

UnityBanner* UnityBanner::live() {
    return fw::adapters::liveInstance<UnityBanner>(BannerAds_ins);
}

void UnityBanner::onStart() {
    unitybannershow = false;
    BannerAds_ins = this;
    guarded(*this, [] { Advertisement::initialize(fw::adapters::unitId(AdIDs::UnityAdID)); });
}

void UnityBanner::LoadBanner() {
    guarded(*this, [&] {
        fw::Ref<UnityBanner> self(this);
        fw::unityads::BannerLoadOptions options;
        // Both callbacks hold a Ref and test it, since this component can vanish with its scene
        // before the load ends; a late answer is then ignored.
        options.loadCallback = [self] {
            if (self) self->OnLoad();
        };
        options.errorCallback = [self](const std::string& message) {
            if (self) self->OnLoadError(message);
        };
        options.owner = fw::Ref<fw::Component>(this);
        Advertisement::Banner::load(kBannerPlacement, std::move(options));
    });
}

void UnityBanner::ShowUnityBanner() {
    guarded(*this, [&] {
        unitybannershow = true;
        startRoutine(ShowBannerWhenReady(), "ShowBannerWhenReady");
    });
}

void UnityBanner::HideBanner() {
    guarded(*this, [&] {
        unitybannershow = false;
        // The false asks the kit to hide the banner without destroying it, so it can be shown
        // again without a new load.
        Advertisement::Banner::hide(false);
    });
}

// The query is guarded by itself with false as its fallback, so a failed query counts as not ready
// and the loop goes on. A banner ready after 1.2 s is found by the check at about 1.5 s.
fw::Routine UnityBanner::ShowBannerWhenReady() {
    while (!guarded(*this, false, [] { return Advertisement::isReady(kBannerPlacement); }))
        co_await fw::wait::seconds(0.5);
    guarded(*this, [&] {
        fw::Ref<UnityBanner> self(this);
        fw::unityads::BannerOptions options;
        // The controller's flag waits for this callback, so it turns true when the kit reports the
        // banner shown, not when show is called.
        options.showCallback = [self] {
            if (self) self->OnBannerShow();
        };
        options.hideCallback = [self] {
            if (self) self->OnBannerHide();
        };
        options.owner = fw::Ref<fw::Component>(this);
        Advertisement::Banner::show(kBannerPlacement, std::move(options));
    });
}

void UnityBanner::OnLoad() {
    world().log().info("unityBannerLoad");
}

// The kit's message is ignored; what counts is that the controller stops treating this banner as
// showing.
void UnityBanner::OnLoadError(std::string /*message*/) {
    guarded(*this, [&] {
        world().log().info("unityBannerLoad error");
        controller().is_unitybanner = false;
    });
}

void UnityBanner::OnBannerShow() {
    guarded(*this, [&] {
        world().log().info("unityBannerShow");
        controller().is_unitybanner = true;
    });
}

void UnityBanner::OnBannerHide() {
    world().log().info("unityBannerhide");
}
