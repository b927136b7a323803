/*
 * Leads the boot from the promotion dialog to the next start-up ad. OnDialogPopUp shows the
 * dialog, the kit's report arrives through the subscription made on enabling, and
 * OnDialogPopupComplete schedules cross, which opens either the house ad scene or the boot
 * controller's next step. The boot controller is reached through the hooks in BootLink, which may
 * be unset. The world's time scale is shared by all these steps: it is 0 while a house ad is up
 * and has to return to 1 for scheduled steps to run.
 */
#include "houseads/popups/popup_view.h"

#include <exception>
#include <stdexcept>

#include "ads/analytics/paired_event.h"
#include "ads/mediation/house_ad_sources.h"
#include "houseads/popups/native_dialog.h"
#include "platform/core/async_operation.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "startup/config/ad_ids.h"
#include "startup/config/quorvane_ads.h"
#include "startup/transport/boot_link.h"
#include "startup/transport/store_link.h"

using fw::dialog::MessageState;
using KzvAdSdk::AdIDs;
using KzvAdSdk::QuorvaneAds;

FW_REGISTER(PopupView, "PopupView") {
    r.op("OnDialogPopUp", &PopupView::OnDialogPopUp);
    r.op("OnDialogPopupComplete", &PopupView::OnDialogPopupComplete);
    r.op("FullScreenAd", &PopupView::FullScreenAd);
    r.op("HomeAd", &PopupView::HomeAd);
    r.op("cross", &PopupView::cross);
    r.op("crossShow", &PopupView::crossShow);
    r.op("OnImageClick", &PopupView::OnImageClick);
    r.op("OnCrossClick", &PopupView::OnCrossClick);
    r.op("OnRatePopUp", &PopupView::OnRatePopUp);
    r.op("OnMessagePopUp", &PopupView::OnMessagePopUp);
    r.op("OnRateUSPopupComplete", &PopupView::OnRateUSPopupComplete);
    r.op("OnMessagePopupComplete", &PopupView::OnMessagePopupComplete);
    r.staticField("PopupView_ins", &PopupView::PopupView_ins);
}

namespace {

// Ends the body at the first standard exception and logs it. Steps done before the throw stay
// done, so the order of the statements in a body matters.
template <class F>
void guarded(fw::World& world, F&& body) {
    try {
        body();
    } catch (const std::exception&) {
        world.log().error("Ads Not Initialized");
    }
}

// Runs a step of the boot controller; throws when the boot is not linked.
void bootStep(BootLink::Step step) {
    if (!step) throw std::runtime_error("no boot controller");
    step();
}

// Unlike bootStep, an unset hook is passed over silently and the caller goes on.
void bootFlag(BootLink::Step set) {
    if (set) set();
}

}  // namespace

void PopupView::onStart() {
    PopupView_ins = this;
    world().log().info("Native Start");
}

void PopupView::onEnable() {
    world().log().info("Native Enabled");
    // The report is passed on as an int because OnDialogPopupComplete is also a bindable operation
    // with an int parameter.
    subscription_ = fw::dialog::plugin(world()).subscribe(
        fw::Ref<fw::Component>(this),
        [this](MessageState state) { OnDialogPopupComplete(static_cast<int>(state)); });
}

void PopupView::onDisable() {
    if (subscription_) fw::dialog::plugin(world()).unsubscribe(*subscription_);
    // Forgetting the id keeps a second disable from unsubscribing it again.
    subscription_.reset();
}

void PopupView::OnDialogPopUp() {
    guarded(world(), [&] {
        // One flag picks both the name and the package, so the text and the link come from the
        // same set of identifiers. Missing identifiers become empty texts instead of throwing.
        const bool local = QuorvaneAds::NativeLocalFlag;
        const std::string name =
            (local ? AdIDs::LocalNativeGameName : AdIDs::NativeGameName).value_or("");
        const std::string package = (local ? AdIDs::LocalNativeURL : AdIDs::NativeURL).value_or("");
        NativeDialog dialog(AdIDs::NativeTitle.value_or(""),
                            AdIDs::NativeBodyText.value_or("") + " " + name, "Ok", "Cancel");
        dialog.SetUrlString(kzvstore::storeWebLink("/store/apps/details", "id", package));
        dialog.init();
    });
}

void PopupView::OnDialogPopupComplete(int state) {
    guarded(world(), [&] {
        const auto s = static_cast<MessageState>(state);
        if (s == MessageState::OK) {
            world().log().info("OK button pressed");
        } else if (s == MessageState::Cancel || s == MessageState::CLOSED) {
            world().log().info("Cancel button pressed");
        } else {
            // Other states leave the time scale and the start-up chain as they are.
            return;
        }
        // Time first: "cross" is scheduled in game time and would never come at scale 0.
        world().setTimeScale(1);
        // False when the hook is unset or itself returns false. The throw waits until cross is
        // scheduled, so the chain goes on even then and the failure is merely logged.
        const bool boot = BootLink::hidePopupPanels && BootLink::hidePopupPanels();
        invoke("cross", 1);
        if (!boot) throw std::runtime_error("no boot controller");
    });
}

void PopupView::cross() {
    guarded(world(), [&] {
        // Both the flag and a ready image are needed; if either is missing, the start-up chain
        // below runs in the same call.
        if (QuorvaneAds::AD_FullScreenHomeFlag && HouseAdSources::fullScreenImage()) {
            world().setTimeScale(1);
            bootFlag(BootLink::homeAdOpened);
            HouseAdSources::markLoadingScene(true);
            FullScreenAd();
            // Game time stops once the load has been started. The ad scene's closing is expected
            // to restart it, with WatchFullScreenAd as the fallback.
            world().setTimeScale(0);
            return;
        }
        world().setTimeScale(1);
        if (!QuorvaneAds::AD_DisableStartApp) {
            // If this hook is unset, bootStep throws, the guard logs the error and the chain ends
            // here.
            bootStep(BootLink::showStartApp);
        } else {
            // This notice may be missing without harm to the chain, whereas the native panel step
            // after it is required.
            bootFlag(BootLink::startAppSkipped);
            bootStep(BootLink::showNativePanel);
        }
    });
}

void PopupView::FullScreenAd() {
    guarded(world(), [&] {
        LogPairedEvent(PairedEventNames::ADShowFullscreen);
        // The additive load keeps the present scene, and with it this component and its watching
        // routine, alive beside the ad.
        startRoutine(WatchFullScreenAd(world().loadSceneAsync("3", fw::LoadMode::Additive)),
                     "WatchFullScreenAd");
    });
}

// Waits in two stages, first for the load to finish and then for the scene to be absent. After a
// failed load the scene was never there, so the second wait ends at once and stopped time is
// released.
fw::Routine PopupView::WatchFullScreenAd(std::shared_ptr<fw::AsyncOperation> load) {
    co_await fw::wait::scene(load);
    // The scene is loaded by its build key "3" but looked up by name, so the key is translated
    // through the build entry.
    const auto entry = world().buildEntry("3");
    const std::string name = entry ? entry->name : std::string();
    // Only trivially destructible captures in an awaited temporary: the name stays in the frame.
    const std::string* scene = &name;
    co_await fw::wait::until([this, scene] { return !world().sceneByName(*scene); });
    // A positive scale means that time is already running, and its value is left alone, even if it
    // is not 1.
    if (world().time().timeScale > 0) co_return;
    world().log().warning(
        "The house full-screen ad closed with game time stopped: time runs again");
    world().setTimeScale(1);
}

void PopupView::HomeAd() {
    guarded(world(), [&] {
        FullScreenAd();
        world().log().info(" homead true");
        world().setTimeScale(0);
    });
}

void PopupView::crossShow() {
    invoke("cross", 2);
}

void PopupView::OnImageClick() {
    guarded(world(), [&] {
        world().device().openURL(
            kzvstore::marketLink("details", "id", AdIDs::NativeURL.value_or("")));
    });
}

// Time runs again whether or not the boot hook is set.
void PopupView::OnCrossClick() {
    bootFlag(BootLink::armStartupAds);
    world().setTimeScale(1);
}
