// Main-thread work of the boot scene's start-up ad step and of a native ad panel on the sandbox
// networks: the step itself (the ad manager copied from its template, both interstitial
// requests, the decision with the splash request, the Facebook report), a panel's creation step
// when it is activated, and its request (click rate, button blocking, the load).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ads/adapters/ads_fb_interstitial_controller.h"
#include "ads/adapters/ads_manager_main_menu.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "ads/mediation/mediation_trace.h"
#include "houseads/native/native_ad_test.h"
#include "houseads/popups/popup_view.h"
#include "platform/core/class_state.h"
#include "platform/core/ui/button.h"
#include "platform/core/world.h"
#include "startup/boot/quorvanelocal.h"
#include "startup/config/ad_ids.h"
#include "startup/config/quorvane_ads.h"

namespace {

using KzvAdSdk::AdIDs;
using KzvAdSdk::QuorvaneAds;

// The boot scene of the game's content, connected, its own start-up step already taken.
struct Boot {
    std::unique_ptr<fw::World> world;
    Quorvanelocal* boot = nullptr;

    Boot() {
        fw::restoreClassState();
        world = std::make_unique<fw::World>();
        world->loadScene("1");
        world->runFrames(3);
        boot = world->findObjectOfType<Quorvanelocal>();
        QuorvaneAds::AdmobFill = true;
        QuorvaneAds::AD_NativePopupFlag = false;
        QuorvaneAds::AD_DisableStartApp = false;
        QuorvaneAds::setdata_orderstring(8, "fb,admob");
        AdIDs::AdmobInterID = AdIDs::FBInterID = AdIDs::FBNativeID = "unit";
    }
    ~Boot() {
        world.reset();
        fw::restoreClassState();
    }

    // Untimed: the ad managers the step made go, and the step is armed again.
    void rearm() {
        for (fw::Component* c :
             world->componentsOfType(fw::Registry::get().of<AdsMainManagerController>(), false))
            world->destroy(c->gameObject());
        boot->cancelInvoke();
        world->frame();
        world->setTimeScale(1);
        Quorvanelocal::fourthcheck = true;
        boot->NetConnected = true;
    }
};

void BM_StartupStep(benchmark::State& state) {
    Boot b;
    if (!b.boot) {
        state.SkipWithError("no boot controller");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        b.rearm();
        state.ResumeTiming();
        b.boot->loadstart_upads();
    }
    const auto& records = fw::traceRecords();
    if (records.empty() || records.back().placement != "Startup")
        state.SkipWithError("the step made no start-up decision");
}
BENCHMARK(BM_StartupStep)->Unit(benchmark::kMicrosecond);

// A world with the persistent ad manager and native ads allowed; panels are copied from the
// pause place's template under an inactive holder.
struct Panels {
    std::unique_ptr<fw::World> world;
    fw::GameObject* templ = nullptr;

    Panels() {
        fw::restoreClassState();
        world = std::make_unique<fw::World>();
        QuorvaneAds::setdata_orderstring(7, "fb,admob");
        QuorvaneAds::FBPauseFill = true;
        QuorvaneAds::FBBtnInteractableFill = true;
        QuorvaneAds::FBClickFillAdjustPanal = "30";
        AdIDs::FBNativePauseID_Custom = "unit";
        NativeAdTest::native_Start = true;
        world->instantiate(*world->templateAsset("AdManager"));
        templ = world->templateAsset("NativePause");
        for (int i = 0; i < 8; ++i) world->createObject("Button").addComponent<fw::Button>();
        world->runFrames(2);
    }
    ~Panels() {
        world.reset();
        fw::restoreClassState();
    }
    fw::GameObject& holder() {
        fw::GameObject& h = world->createObject("Holder");
        h.setActive(false);
        world->instantiate(*templ, &h);
        return h;
    }
    void drop(fw::GameObject& h) {
        world->destroy(h);
        world->frame();
    }
};

void BM_NativePanelCreation(benchmark::State& state) {
    Panels p;
    for (auto _ : state) {
        state.PauseTiming();
        fw::GameObject& h = p.holder();
        state.ResumeTiming();
        h.setActive(true);
        state.PauseTiming();
        if (!NativeAdTest::IsPanelShowing) state.SkipWithError("the panel did not come up");
        p.drop(h);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NativePanelCreation)->Unit(benchmark::kMicrosecond);

void BM_NativePanelRequest(benchmark::State& state) {
    Panels p;
    for (auto _ : state) {
        state.PauseTiming();
        fw::GameObject& h = p.holder();
        h.setActive(true);
        auto* panel = h.getComponentInChildren<NativeAdTest>();
        state.ResumeTiming();
        panel->showfbNative();
        state.PauseTiming();
        if (panel->nativeID != "unit") state.SkipWithError("the panel requested no ad");
        p.drop(h);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NativePanelRequest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
