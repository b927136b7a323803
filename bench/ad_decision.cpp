// One ad request's whole decision through the mediation controller, adapters and sandbox kits
// included: a GP interstitial in order mode with nothing ready (three passes, then the built-in
// fallback) and with one network ready, a banner request, and a rotation request.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ads/adapters/ads_fb_banner_controller.h"
#include "ads/adapters/ads_fb_interstitial_controller.h"
#include "ads/adapters/ads_fb_reward_video_controller.h"
#include "ads/adapters/ads_manager_main_menu.h"
#include "ads/adapters/ads_unity_ads_controller.h"
#include "ads/adapters/ads_utils.h"
#include "ads/adapters/unity_banner.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "ads/mediation/mediation_trace.h"
#include "platform/adnet/sandbox.h"
#include "platform/adnet/unityads.h"
#include "platform/core/class_state.h"
#include "platform/core/world.h"
#include "startup/config/quorvane_ads.h"
#include "startup/config/store_defaults.h"

namespace {

using fw::adnet::Network;
using KzvAdSdk::AdIDs;
using KzvAdSdk::QuorvaneAds;
namespace StoreDefaults = KzvAdSdk::StoreDefaults;

struct Game {
    std::unique_ptr<fw::World> world;
    AdsMainManagerController* controller = nullptr;

    // `ready`: "" for nothing, else the network key that fills.
    explicit Game(const std::string& ready) {
        KzvAdSdk::resetConfigurationStore();
        fw::clearTrace();
        QuorvaneAds::AdmobFill = true;
        for (auto* id :
             {&AdIDs::AdmobBannerID, &AdIDs::AdmobNormalBannerID, &AdIDs::AdmobInterID,
              &AdIDs::AdmobVideoID, &AdIDs::UnityAdID, &AdIDs::FBVideoID, &AdIDs::FBBannerID,
              &AdIDs::FBInterID, &AdIDs::FBInter_CustomID, &AdIDs::FBInter_AllID})
            *id = "unit";
        for (int list : {1, 3})  // The GP interstitial's and the banner's default orders.
            QuorvaneAds::setdata_orderstring(list, StoreDefaults::kNetworkOrders[list].order);
        world = std::make_unique<fw::World>();
        auto& s = fw::adnet::sandbox(*world);
        s.setFill(Network::AdMob, "*", ready == "admob");
        s.setFill(Network::AudienceNetwork, "*", ready == "fb");
        s.setFill(Network::UnityAds, "*", ready == "unityad");
        fw::GameObject& o = world->createObject("AdManager");
        controller = &o.addComponent<AdsMainManagerController>();
        o.addComponent<AdsManagerMainMenu>();
        o.addComponent<AdsFBInterstitialController>();
        o.addComponent<AdsFB_RewardVideoController>();
        o.addComponent<AdsFB_BannerController>();
        o.addComponent<AdsUnityAdsController>();
        o.addComponent<UnityBanner>();
        o.addComponent<AdsUtils>();
        world->runFor(1.0);
        // From here loads answer in the next frame and a shown ad closes soon after.
        for (auto n : {Network::AdMob, Network::AudienceNetwork, Network::UnityAds}) {
            s.setLatency(n, "*", 0);
            s.setAnswer(n, "*", fw::adnet::Answer::Close, 0.02);
        }
    }

    // Untimed: one frame delivers the answers the last request caused, so each request starts
    // from the same kit state.
    void settle(benchmark::State& state) {
        state.PauseTiming();
        world->frame();
        state.ResumeTiming();
    }
    ~Game() {
        world.reset();
        fw::restoreClassState();
        fw::clearTrace();
    }
};

void BM_GpOrderNothingReady(benchmark::State& state) {
    Game game("");
    for (auto _ : state) {
        game.settle(state);
        game.controller->Load_Instertitial_GP_Ad();
    }
    state.counters["asks"] = static_cast<double>(fw::traceRecords().back().asks.size());
}
BENCHMARK(BM_GpOrderNothingReady)->Unit(benchmark::kMicrosecond);

// The one ready network is the last of the three asked. A show uses its ad up, so between
// iterations (untimed) frames run until the placement is ready again.
void BM_GpOrderUnityadReady(benchmark::State& state) {
    Game game("unityad");
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        do game.world->frame();
        while (!fw::unityads::Monetization::isReady("video"));
        state.ResumeTiming();
        game.controller->Load_Instertitial_GP_Ad();
        shown += fw::traceRecords().back().shown == "unityad";
    }
    state.counters["shownRatio"] =
        static_cast<double>(shown) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GpOrderUnityadReady)->Unit(benchmark::kMicrosecond);

void BM_GpRotationNothingReady(benchmark::State& state) {
    Game game("");
    QuorvaneAds::Ad_RoundRobin = true;
    for (auto _ : state) {
        game.settle(state);
        game.controller->Load_Instertitial_GP_Ad();
    }
    state.counters["asks"] = static_cast<double>(fw::traceRecords().back().asks.size());
}
BENCHMARK(BM_GpRotationNothingReady)->Unit(benchmark::kMicrosecond);

void BM_BannerNothingReady(benchmark::State& state) {
    Game game("");
    for (auto _ : state) {
        game.settle(state);
        game.controller->Load_Banner_Ad();
    }
}
BENCHMARK(BM_BannerNothingReady)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
