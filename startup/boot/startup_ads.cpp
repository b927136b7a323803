// The start-up ad step and the icon pre-load chain of the boot controller.

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "ads/adapters/ads_fb_interstitial_controller.h"
#include "ads/adapters/ads_manager_main_menu.h"
#include "ads/analytics/paired_event.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "ads/mediation/house_ad_sources.h"
#include "ads/mediation/mediation_trace.h"
#include "houseads/native/native_ad_test.h"
#include "houseads/popups/popup_view.h"
#include "platform/analytics/analytics.h"
#include "platform/base/atomic_file.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/net/http.h"
#include "platform/prefs/preferences.h"
#include "startup/boot/quorvanelocal.h"
#include "startup/config/ad_ids.h"
#include "startup/config/agame_utils.h"
#include "startup/config/quorvane_ads.h"

using KzvAdSdk::AdIDs;
using KzvAdSdk::QuorvaneAds;

// Runs the start-up ad step once per arming of fourthcheck: the flag is cleared before any work,
// so a step that fails half-way is not tried again until something sets it. Both adapters are
// asked for an interstitial first, then startupDecision() picks what the player sees, and the
// Facebook report comes last. A std::exception from any of these ends the step in the handler
// below, which skips whatever was still to come.
void Quorvanelocal::loadstart_upads() {
    if (!fourthcheck) return;
    fourthcheck = false;
    world().log().info("Start-up ad step");
    try {
        // The app id goes in ahead of everything else, because reportToFacebook() at the end of
        // this step may initialise the kit that holds it.
        changeid();
        AGameUtils::initAnalytics();

        fw::GameObject* prefab = admanagerprefab.get();
        if (!prefab) throw std::runtime_error("no ad-manager template");
        // The controller on the copy moves it to the scene that is never unloaded.
        fw::GameObject& manager = world().instantiate(*prefab);
        manager.transform().setPosition(transform().position());
        manager.transform().setRotation(fw::Quat{});
        // The adapters are looked up only once the copy exists. Both are checked before either
        // request, so a missing one means that no request goes out at all.
        AdsManagerMainMenu* admob = AdsManagerMainMenu::live();
        AdsFBInterstitialController* fb = AdsFBInterstitialController::instance.get();
        if (!admob || !fb) throw std::runtime_error("the ad manager has no adapters");
        admob->request_interestitial();
        fb->LoadInterstitial();
        // Has to be set before startupDecision(), whose full-screen branch clears it again; set
        // afterwards, it would let FullAd() show a second full-screen ad.
        admanagercreated = true;
        if (fw::GameObject* gif = GifHandlerObj.get()) gif->setActive(true);

        // Being offline skips only the decision; the report below is still made.
        if (NetConnected) startupDecision();
        reportToFacebook();
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
        // A decision cut short must not leave its popup up or the game stopped.
        if (Quorvanelocal* boot = Quorvanelocal_ins.get())
            if (fw::GameObject* popup = boot->NativePopup.get()) popup->setActive(false);
        world().setTimeScale(1);
    }
}

// Takes the first branch that applies: native popup, full-screen home ad, native panel, then
// splash. With AD_NativePopupFlag and AD_FullScreenHomeFlag both on, only the popup appears. The
// first two branches leave the time scale at 0, the other two at 1. Missing popup objects throw,
// and loadstart_upads() then hides the popup and restores the time scale.
void Quorvanelocal::startupDecision() {
    fw::AdTraceScope trace("Startup", "decision");
    fw::AdTraceScope::note("the start-up ad decision");
    auto hideHomePanel = [] {
        if (Quorvanelocal* boot = Quorvanelocal_ins.get())
            if (fw::GameObject* panel = boot->panelhomead.get()) panel->setActive(false);
    };
    if (QuorvaneAds::AD_NativePopupFlag) {
        Quorvanelocal* boot = Quorvanelocal_ins.get();
        PopupView* popups = PopupView::PopupView_ins.get();
        if (!boot || !popups) throw std::runtime_error("no native popup");
        if (fw::GameObject* popup = boot->NativePopup.get()) popup->setActive(true);
        fw::AdTraceScope::ask("decision", "native popup");
        popups->OnDialogPopUp();
        world().log().info(" native true");
        world().setTimeScale(0);
        return;
    }
    // The flag alone is not enough: with no image at hand the decision falls through to the native
    // panel or the splash.
    if (QuorvaneAds::AD_FullScreenHomeFlag && HouseAdSources::fullScreenImage()) {
        PopupView* popups = PopupView::PopupView_ins.get();
        if (!popups) throw std::runtime_error("no popup hub");
        world().log().info("FULL HOME ADD =============================");
        world().setTimeScale(1);
        hideHomePanel();
        // FullAd() shows its home ad only while this is true, so clearing it here sends a later
        // FullAd() to the native panel instead.
        admanagercreated = false;
        HouseAdSources::markLoadingScene(true);
        fw::AdTraceScope::ask("decision", "full-screen home ad");
        fw::AdTraceScope::fallback("fullscreen");
        popups->FullScreenAd();
        world().setTimeScale(0);
        return;
    }
    world().log().info("startApp in else =============================");
    hideHomePanel();
    world().setTimeScale(1);
    if (QuorvaneAds::AD_DisableStartApp) {
        world().log().info("fbnative =============================");
        ShowstartAppFlag = "no";
        // laodfbantivead() sets this flag too, so a panel already requested through FullAd() also
        // counts and is not requested twice.
        if (fbNativeCalled) {
            fw::AdTraceScope::ask("decision", "native panel already requested");
            return;
        }
        fbNativeCalled = true;
        fw::AdTraceScope::ask("decision", "native panel");
        laodfbantivead();
        return;
    }
    world().log().info("startApp =============================");
    fw::AdTraceScope::ask("decision", "splash");
    ShowStartApp();
}

// Activates the app at once if the kit is ready, otherwise from the init callback. The level event
// is logged on the callback path only, while the paired event at the end is logged on both paths.
void Quorvanelocal::reportToFacebook() {
    auto& facebook = fw::analytics::kits(world()).facebook();
    if (facebook.isInitialized()) {
        facebook.activateApp();
    } else {
        // The callback captures the world and not this component, so it does not touch the
        // component if that is gone by the time initialisation finishes. The world itself must
        // still exist then.
        fw::World* w = &world();
        facebook.init([w] {
            auto& fb = fw::analytics::kits(*w).facebook();
            fb.activateApp();
            fb.logAppEvent("fb_mobile_level_achieved", 1.0);
        });
    }
    LogPairedEvent(PairedEventNames::ConsentCheck);
}

// The delayed call goes by method name, so the string has to follow any rename of ShowStartApp.
void Quorvanelocal::ShowStartFun() {
    invoke("ShowStartApp", 1.5);
}

// Requests the splash on Android, then queues FullAd() on every platform. If Android has no
// mediation controller, the throw skips the queued call too, and the chain ends here.
void Quorvanelocal::ShowStartApp() {
    try {
        ShowstartAppFlag = "no";
        StartAppCalled = true;
        world().prefs().setString("StartAppID", AdIDs::StartAppID.value_or(""));
        if (world().device().isAndroid()) {
            AdsMainManagerController* controller = AdsMainManagerController::live();
            if (!controller) throw std::runtime_error("no mediation controller");
            controller->Load_Splash_Ad();
        }
        invoke("FullAd", 1);
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

// Shows the home ad if the flag, the ad manager and an image are all there; otherwise queues the
// native panel.
void Quorvanelocal::FullAd() {
    try {
        if (QuorvaneAds::AD_FullScreenHomeFlag && admanagercreated &&
            HouseAdSources::fullScreenImage()) {
            PopupView* popups = PopupView::PopupView_ins.get();
            if (!popups) throw std::runtime_error("no popup hub");
            // Cleared before the ad is shown, so a second FullAd() goes to the native panel unless
            // loadstart_upads() has set the flag again.
            admanagercreated = false;
            HouseAdSources::markLoadingScene(true);
            world().log().info("HomeAd Called");
            popups->HomeAd();
        } else {
            invoke("laodfbantivead", 0);
        }
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

// Marks the panel as requested before trying to show it, so a failed attempt also stops
// startupDecision() from asking again. native_Start is raised before the panel becomes active, so
// code that runs on activation already finds it true.
void Quorvanelocal::laodfbantivead() {
    try {
        fbNativeCalled = true;
        world().log().info("loading Native called . . . . . . . . .");
        NativeAdTest::native_Start = true;
        if (fw::GameObject* disclaimer = disclamerText.get()) disclaimer->setActive(false);
        fw::GameObject* panel = fbnativemedium.get();
        if (!panel) throw std::runtime_error("no medium native panel");
        panel->setActive(true);
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

void Quorvanelocal::on_secondsplash() {
    if (fw::GameObject* panel = fbnativesmall.get()) panel->setActive(true);
}

// Makes sure the list has a first slot and overwrites only that one; further ids stay as they are.
// An unset id is written as an empty string.
void Quorvanelocal::changeid() {
    auto& ids = fw::analytics::kits(world()).facebook().appIds();
    if (ids.empty()) ids.emplace_back();
    ids.front() = AdIDs::FBAnalyticID.value_or("");
}

// Picks the entry at iterateicon and starts the routine that caches its icon; the routine advances
// the index and calls back here, so icons are handled one at a time. With three entries of which
// the second is unset, 0 is cached, 1 is skipped by the loop, 2 is cached, and index 3 ends the
// chain.
void Quorvanelocal::loadAddsicon() {
    try {
        for (;;) {
            std::optional<std::string> entry;
            if (world().device().isAndroid()) {
                if (!QuorvaneAds::isBackFilledEnabled || QuorvaneAds::arlist.empty()) return;
                if (iterateicon < 0 ||
                    static_cast<std::size_t>(iterateicon) >= QuorvaneAds::arlist.size())
                    return;
                entry = QuorvaneAds::arlist[static_cast<std::size_t>(iterateicon)];
            } else {
                if (iterateicon < 0 ||
                    static_cast<std::size_t>(iterateicon) >= QuorvaneAds::arrpackages.size())
                    return;
                entry = QuorvaneAds::arrpackages[static_cast<std::size_t>(iterateicon)];
            }
            // These two members carry the chosen entry to the routine, which reads them when it
            // runs.
            url = entry;
            tempaddpackage = entry ? QuorvaneAds::GetProductName(*entry) : std::nullopt;
            // An entry the documents never filled, or one without a usable package name, has no
            // icon to cache: the chain moves on to the next one.
            if (url && tempaddpackage) break;
            ++iterateicon;
        }
        startRoutine(Temp_atbackend_GetAddPackage(), "Temp_atbackend_GetAddPackage");
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

fw::Routine Quorvanelocal::Temp_atbackend_GetAddPackage() {
    if (!url || !tempaddpackage) co_return;
    const std::string path = world().persistentDataPath() + "/" + *tempaddpackage + ".png";
    std::error_code ec;
    // With the error_code overload a failing check does not throw; it counts as "not there" and
    // leads to a download.
    if (std::filesystem::exists(path, ec)) {
        // Giving up a frame spreads a run of cached icons over several frames instead of going
        // through them all in one.
        co_await fw::wait::frame();
    } else {
        auto request = world().http().get(*url, fw::BodyKind::Picture);
        co_await fw::wait::request(request);
        if (!request->error().empty()) {
            world().log().info("Internet not connected-- couldnot find icon");
            // Leaves iterateicon where it is: the chain stops, and the next loadAddsicon() tries
            // the same entry again. A failed write, by contrast, only warns and lets the chain go
            // on.
            co_return;
        }
        // Through a temporary name, so that a cut-short write never stands as the cached icon
        // (the cache never replaces a file).
        if (!fw::writeFileAtomically(path, request->bytes()))
            world().log().warning("Icon not cached: " + path);
    }
    // Must come before the call below, which would otherwise pick the same entry again without
    // end.
    ++iterateicon;
    loadAddsicon();
}
