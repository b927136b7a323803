#pragma once
// A world with the ad manager object as the game builds it (controller, the AdMob adapter, the
// three Audience Network adapters, the unityad adapter and banner, AdsUtils), every unit id set,
// AdMob filling switched on, and the sandbox networks told per test what fills. Class-wide ad
// state, the store and the trace start from their start-of-process values.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/adapters/ads_fb_banner_controller.h"
#include "ads/adapters/ads_fb_interstitial_controller.h"
#include "ads/adapters/ads_fb_reward_video_controller.h"
#include "ads/adapters/ads_manager_main_menu.h"
#include "ads/adapters/ads_unity_ads_controller.h"
#include "ads/adapters/ads_utils.h"
#include "ads/adapters/unity_banner.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "ads/mediation/house_ad_sources.h"
#include "ads/mediation/mediation_trace.h"
#include "platform/adnet/sandbox.h"
#include "platform/core/class_state.h"
#include "platform/core/world.h"
#include "startup/config/quorvane_ads.h"
#include "startup/config/store_defaults.h"

namespace fw::test {

using adnet::Network;

// The order lists a configuration without order attributes gives.
inline void defaultOrders() {
    KzvAdSdk::StoreDefaults::applyNetworkOrders();
}

inline void everyUnitId() {
    using KzvAdSdk::AdIDs;
    for (auto* id :
         {&AdIDs::AdmobBannerID, &AdIDs::AdmobNormalBannerID, &AdIDs::AdmobInterID,
          &AdIDs::AdmobInter_HighID, &AdIDs::AdmobInter_CustomID, &AdIDs::AdmobVideoID,
          &AdIDs::UnityAdID, &AdIDs::FBVideoID, &AdIDs::FBVideoID_Custom, &AdIDs::FBVideoID_All,
          &AdIDs::FBBannerID, &AdIDs::FBInterID, &AdIDs::FBInter_CustomID, &AdIDs::FBInter_AllID,
          &AdIDs::FBInterExitID, &AdIDs::FBInterExit_CustomID, &AdIDs::FBInterExit_AllID})
        *id = "unit";
}

class MediationTest : public ::testing::Test {
  protected:
    MediationTest() {
        fw::restoreClassState();
        KzvAdSdk::QuorvaneAds::AdmobFill = true;
        everyUnitId();
        defaultOrders();
    }
    ~MediationTest() override {
        world_.reset();
        fw::restoreClassState();
        std::filesystem::remove_all(dir_);
    }

    World& world() { return *world_; }
    adnet::Sandbox& sandbox() { return adnet::sandbox(*world_); }

    // Which networks fill, for every unit; set before the manager starts loading.
    void fills(bool admob, bool fb, bool unityad) {
        sandbox().setFill(Network::AdMob, "*", admob, "admob no fill");
        sandbox().setFill(Network::AudienceNetwork, "*", fb, "fb no fill");
        sandbox().setFill(Network::UnityAds, "*", unityad, "unityad no fill");
    }

    // The ad manager object; its adapters start loading in the next frame. Frames run until
    // the first loads have answered.
    AdsMainManagerController& manager(bool withAdapters = true) {
        GameObject& o = world_->createObject("AdManager");
        auto& controller = o.addComponent<AdsMainManagerController>();
        if (withAdapters) {
            o.addComponent<AdsManagerMainMenu>();
            o.addComponent<AdsFBInterstitialController>();
            o.addComponent<AdsFB_RewardVideoController>();
            o.addComponent<AdsFB_BannerController>();
            o.addComponent<AdsUnityAdsController>();
            o.addComponent<UnityBanner>();
            o.addComponent<AdsUtils>();
        }
        world_->runFor(1.0);
        return controller;
    }

    void runReal(double seconds) { world_->runFor(seconds); }

    std::size_t mark() const { return world_->log().lines().size(); }
    int count(const std::string& line, std::size_t from = 0) const {
        return world_->log().count(line, from);
    }
    // Flurry events sent since `from` events (every paired event goes there).
    std::vector<std::string> paired(std::size_t from = 0) const {
        std::vector<std::string> out;
        const auto& events = world_->analytics().events();
        for (std::size_t i = from; i < events.size(); ++i)
            if (events[i].service == "flurry") out.push_back(events[i].name);
        return out;
    }
    std::size_t eventMark() const { return world_->analytics().events().size(); }

    // "network:answer" of the last trace record.
    static std::vector<std::string> lastAsks() {
        std::vector<std::string> out;
        if (traceRecords().empty()) return out;
        for (const AdTraceAsk& a : traceRecords().back().asks)
            out.push_back(a.network + ":" + a.answer);
        return out;
    }

  private:
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() /
        ("fw_mediation_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::unique_ptr<World> world_ = [this] {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        WorldConfig config;
        config.dataDir = dir_.string();
        return std::make_unique<World>(std::move(config));
    }();
};

}  // namespace fw::test
