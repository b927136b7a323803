/*
 * Runs one native ad panel, from choosing a network to showing the ad or a fallback. Creation
 * binds the child objects, publishes hooks for the AdMob adapter and asks the mediation controller
 * for a priority; "fb" waits two seconds and then requests a native ad, while "admob" tries a big
 * banner first. A failed load comes back through the failure step, which moves on to the next ad
 * unit and, once the units are used up, to the big banner or the house GIF. A successful load
 * fills the views and starts a routine that hides the regular banner and schedules the release of
 * blocked buttons. The static members are shared between panels, and the most recently created or
 * re-enabled panel is the one the hooks reach.
 */
#include "houseads/native/native_ad_test.h"

#include <array>
#include <charconv>
#include <exception>
#include <stdexcept>

#include "ads/adapters/ads_manager_main_menu.h"
#include "ads/adapters/native_panel_link.h"
#include "ads/callpoints/ad_calling_helper.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "ads/mediation/house_ad_sources.h"
#include "houseads/gif/gif_image_view.h"
#include "houseads/gif/muni_gif.h"
#include "platform/adnet/ad_choices.h"
#include "platform/core/anim/animator.h"
#include "platform/core/register.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/image.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "startup/config/ad_ids.h"
#include "startup/config/quorvane_ads.h"
#include "startup/transport/boot_link.h"
#include "startup/transport/kzv_random.h"

using KzvAdSdk::AdIDs;
using KzvAdSdk::QuorvaneAds;
using Type = NativeAdTest::NativeAdtype;
using Place = NativeAdTest::Adplacementtype;

std::span<const char* const> fwEnumNames(NativeAdTest::NativeAdtype) {
    // The position in this table is the enum value, because typeName indexes it directly. A new
    // type has to be added at the same place here and in the enum.
    static constexpr std::array<const char*, 10> names = {
        "Simple", "Splashloading", "Panel", "StartSplash", "Levelloading",
        "Exit",   "Success",       "Fail",  "Pause",       "FullScreen"};
    return names;
}

std::span<const char* const> fwEnumNames(NativeAdTest::Adplacementtype) {
    // Indexed by enum value in beginTrace, so the order must follow the enum. isPanelPlacement
    // also depends on this order.
    static constexpr std::array<const char*, 11> names = {
        "SplashLeft", "SplashRight", "LoadingLeft",     "LoadingRight", "Pause",     "Success",
        "Fail",       "Exit",        "CommericalBreak", "TimeUp",       "FullScreen"};
    return names;
}

FW_REGISTER(NativeAdTest, "NativeAdTest") {
    r.field("nativetype", &NativeAdTest::nativetype);
    r.field("Adplace", &NativeAdTest::Adplace);
    r.field("socialContext", &NativeAdTest::socialContext);
    r.field("advertiserName", &NativeAdTest::advertiserName);
    r.field("body", &NativeAdTest::body);
    r.field("sponsored", &NativeAdTest::sponsored);
    r.field("mediaView", &NativeAdTest::mediaView);
    r.field("iconImage", &NativeAdTest::iconImage);
    r.field("callToActionButton", &NativeAdTest::callToActionButton);
    r.field("adChoices", &NativeAdTest::adChoices);
    r.field("animadchoice", &NativeAdTest::animadchoice);
    r.field("fbAd_isload", &NativeAdTest::fbAd_isload);
    r.field("nativeID", &NativeAdTest::nativeID);
    r.field("check1", &NativeAdTest::check1);
    r.field("check2", &NativeAdTest::check2);
    r.field("admobFail", &NativeAdTest::admobFail);
    r.field("fbFail", &NativeAdTest::fbFail);
    r.field("is_curr_panel", &NativeAdTest::is_curr_panel);
    r.field("temp_clickrate", &NativeAdTest::temp_clickrate);
    r.field("count_coverdelaytime", &NativeAdTest::count_coverdelaytime);
    r.field("btn_Array", &NativeAdTest::btn_Array);
    r.field("reload", &NativeAdTest::reload);
    r.field("checkanim", &NativeAdTest::checkanim);
    r.field("attempts", &NativeAdTest::attempts);
    r.op("showfbNative", &NativeAdTest::showfbNative);
    r.op("showGif", &NativeAdTest::showGif);
    r.op("LoadAd", &NativeAdTest::LoadAd);
    r.op("CloseNative", &NativeAdTest::CloseNative);
    r.op("openAdchoicelink", &NativeAdTest::openAdchoicelink);
    r.op("on_smartbanner", &NativeAdTest::on_smartbanner);
    r.op("NextScene", &NativeAdTest::NextScene);
    r.op("off_actionbt_interactable", &NativeAdTest::off_actionbt_interactable);
    r.op("on_actionbt_interactable", &NativeAdTest::on_actionbt_interactable);
    r.op("CallActionBtRoutine", &NativeAdTest::CallActionBtRoutine);
    r.op("CallManageRoutine", &NativeAdTest::CallManageRoutine);
    // These names can be bound like the other operations but run noop, so binding one of them has
    // no effect.
    for (const char* name :
         {"startanim", "off_loadingtext", "on_mopubbanner", "fbsucess_LogEvent", "fbfail_LogEvent"})
        r.op(name, &NativeAdTest::noop);
    r.routine("ReadyToNative", &NativeAdTest::ReadyToNative);
    r.routine("is_nativeadload", &NativeAdTest::is_nativeadload);
    // The static fields belong to the class, so a value set through one panel is seen by the
    // others.
    r.staticField("native_ins", &NativeAdTest::native_ins);
    r.staticField("native_Start", &NativeAdTest::native_Start);
    r.staticField("IsPanelShowing", &NativeAdTest::IsPanelShowing);
    r.staticField("nativeShowing", &NativeAdTest::nativeShowing);
    r.staticField("NativeLoaded", &NativeAdTest::NativeLoaded);
    r.staticField("clickDraw", &NativeAdTest::clickDraw);
}

namespace {

const char* typeName(Type t) {
    return fwEnumNames(t)[static_cast<std::size_t>(t)];
}

bool isPanelPlacement(Place p) {
    // A range test on enum order: Pause, Success, Fail, Exit, CommericalBreak and TimeUp count as
    // panels, the splash, loading and full-screen places do not. A place inserted between Pause
    // and TimeUp would become a panel too.
    return p >= Place::Pause && p <= Place::TimeUp;
}

// The Audience Network fill flag of a type that has one.
bool fillFlag(Type t) {
    switch (t) {
        case Type::Splashloading:
            return QuorvaneAds::FBloadingFill;
        case Type::Panel:
            return QuorvaneAds::FBpanelFill;
        case Type::StartSplash:
            return QuorvaneAds::FBSplashFill;
        case Type::Levelloading:
            return QuorvaneAds::FBLevelFill;
        case Type::Exit:
            return QuorvaneAds::FBExitFill;
        case Type::Success:
            return QuorvaneAds::FBSucessFill;
        case Type::Fail:
            return QuorvaneAds::FBFailFill;
        case Type::Pause:
            return QuorvaneAds::FBPauseFill;
        // These two types have no flag that could switch them off.
        case Type::Simple:
        case Type::FullScreen:
            return true;
    }
    // Reached only when the field holds a value outside the enum.
    return false;
}

// The AdMob big banner a type falls back to: its unit when the master switch and the type's
// own flag are set; none otherwise (also for the types without a big banner).
struct BigBanner {
    bool typeHasOne = false;  // The type has a big-banner flag, and it is set.
    const std::optional<std::string>* unit = nullptr;
    const char* note = nullptr;  // What is printed before the request.
};

// Looks at the type's own flag only; callers test QuorvaneAds::AdmobBigBanner before they come
// here. The unit is a pointer to the setting, so its current value is read at request time, and it
// is non-null whenever typeHasOne is true.
BigBanner bigBannerOf(Type t) {
    switch (t) {
        case Type::StartSplash:
            return {QuorvaneAds::AdmobBigBannerSplash, &AdIDs::AdmobBigBannerID, nullptr};
        case Type::Levelloading:
            return {QuorvaneAds::AdmobBigBannerLoading, &AdIDs::AdmobLoadingBigBannerID,
                    "Loading Banner"};
        case Type::Exit:
        case Type::Success:
        case Type::Fail:
        case Type::Pause:
            return {QuorvaneAds::AdmobBigBannerPanel, &AdIDs::AdmobPanalBigBannerID,
                    "Panel Banner"};
        // Simple, Splashloading, Panel and FullScreen end up here, with a false flag and a null
        // unit. Callers must check typeHasOne before they dereference the unit.
        default:
            return {};
    }
}

// The integer value of a click-rate setting; none for a missing or malformed one.
std::optional<int> clickRateOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string_view s = *text;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // std::from_chars accepts a minus sign but not a plus sign, so a leading plus is removed by
    // hand.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be consumed: " +35 " gives 35, while "35%" stops before its end and
    // gives none. Empty text and a number too large for int give none as well.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

}  // namespace

// Runs a step and turns a std::exception into one log line. The rest of the body is skipped, but
// what it had already changed stays changed. Steps below throw on purpose when the controller or
// adapter is missing, so they must be reached through a guarded caller. Guards nest: an exception
// inside LoadAd is caught there and does not interrupt showfbNative.
template <class F>
void NativeAdTest::guarded(F&& body) {
    try {
        body();
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

// --- trace ---

void NativeAdTest::beginTrace(const char* mode) {
    // Starts a fresh record for one request. A record still open from an earlier request is
    // replaced without being recorded.
    attempts.clear();
    trace_ = fw::beginTraceRecord(std::string("Native ") + typeName(nativetype), mode);
    trace_->note = std::string("place ") + fwEnumNames(Adplace)[static_cast<std::size_t>(Adplace)] +
                   ", tag " + gameObject().tag();
}

// Does nothing without an open record, so callers need not know whether a trace is running.
void NativeAdTest::traceAsk(std::string network, std::string answer) {
    if (trace_) trace_->asks.push_back({std::move(network), std::move(answer)});
}

void NativeAdTest::endTrace(std::string shown, std::string fallback, std::string note) {
    // The first ending wins, since the record is reset below. After onLoaded has closed it with
    // "fb", for example, the "disabled" ending from onDisable does nothing.
    if (!trace_) return;
    trace_->shown = std::move(shown);
    trace_->fallback = std::move(fallback);
    if (!note.empty()) trace_->note += ", " + note;
    fw::recordTrace(std::move(*trace_));
    trace_.reset();
}

// --- lifecycle ---

void NativeAdTest::onCreate() {
    // The binding comes first because creationStep hides the elements through the references it
    // fills.
    bindChildren();
    creationStep();
}

// Fills the references by child name. One already set in the scene is kept, and a missing child
// leaves its reference empty, which the later code tolerates by checking before use.
void NativeAdTest::bindChildren() {
    auto child = [this](const char* name) -> fw::GameObject* { return gameObject().find(name); };
    auto text = [&](fw::Ref<fw::Text>& ref, const char* name) {
        if (ref) return;
        if (fw::GameObject* o = child(name))
            if (auto* t = o->getComponent<fw::Text>()) ref = t;
    };
    auto object = [&](fw::ObjectRef& ref, const char* name) {
        if (ref) return;
        if (fw::GameObject* o = child(name)) ref = o->ref();
    };
    text(socialContext, "SocialContext");
    text(advertiserName, "AdvertiserName");
    text(body, "Body");
    text(sponsored, "Sponsored");
    object(mediaView, "MediaView");
    object(iconImage, "Icon");
    object(callToActionButton, "CallToAction");
    object(adChoices, "AdChoices");
    // Uses the same child as adChoices unless the scene names another object, so ManageAfter
    // triggers the animator on the AdChoices mark itself.
    object(animadchoice, "AdChoices");
    // A picture without its texture would draw as a plain white box: the pictures stay
    // transparent until a loaded ad gives them theirs.
    for (const fw::ObjectRef& picture : {mediaView, iconImage})
        if (fw::GameObject* o = picture.get())
            if (auto* raw = o->getComponent<fw::RawImage>();
                raw && !raw->texture && raw->textureName.empty())
                raw->color.a = 0;
    // Taps reach the kit: the call-to-action button and the pictures when registered as ad
    // area, the AdChoices mark its link.
    fw::Ref<NativeAdTest> self(this);
    // Compares the tapped view with what the current ad has registered, at the moment of the tap.
    // The listeners are therefore wired once and still serve ads loaded later, and a view that an
    // ad did not register passes no click on.
    auto adArea = [self](fw::ObjectRef view) {
        NativeAdTest* p = self.get();
        if (!p || !p->nativeAd || !p->nativeAd->registered() || !view) return;
        const auto& ad = *p->nativeAd;
        if (view == ad.mediaView() || view == ad.callToActionView() || view == ad.iconView())
            p->nativeAd->click();
    };
    for (fw::ObjectRef view : {callToActionButton, mediaView, iconImage})
        if (fw::GameObject* o = view.get())
            if (auto* button = o->getComponent<fw::Button>())
                button->listeners.add([adArea, view] { adArea(view); });
    if (fw::GameObject* o = adChoices.get())
        if (auto* button = o->getComponent<fw::Button>())
            button->listeners.add([self] {
                if (NativeAdTest* p = self.get()) p->openAdchoicelink();
            });
    bindGifView();
}

// The GIF fallback plays a house GIF: "GifSplash" holds a "GifView" (raw image, ratio fitter,
// GIF view, GIF advert, button; they wire themselves on their object) and a "Promo" card the
// advert shows instead when GIFs are off. The card is a sibling, and references inside an
// include are whole scene paths, so the panel links it here.
void NativeAdTest::bindGifView() {
    fw::GameObject* gif = gifSplash();
    fw::GameObject* view = gif ? gif->find("GifView") : nullptr;
    auto* advert = view ? view->getComponent<MUni_Gif>() : nullptr;
    if (!advert) return;
    // Without a frame the raw image would draw as a plain white box.
    if (auto* raw = view->getComponent<fw::RawImage>(); raw && !raw->texture) raw->color.a = 0;
    // A card already linked in the scene is kept.
    if (!advert->switchAdicon)
        if (fw::GameObject* promo = gif->find("Promo")) advert->switchAdicon = promo->ref();
}

// Shows "GifSplash" with its GIF view switched on again, so the advert decides afresh each time
// whether it plays a GIF or shows the promo card (it hides itself for the card). The promo card
// stands in until the view has its first frame: the handler serves a view that asked while
// the store was empty once a GIF is stored, which may take a while or never come.
fw::GameObject* NativeAdTest::showGifSplash() {
    fw::GameObject* gif = gifSplash();
    if (!gif) return nullptr;
    // Only a hidden splash is set up. If it is already showing, a second call returns it untouched
    // and starts no second GifStandIn.
    if (!gif->activeSelf()) {
        fw::GameObject* view = gif->find("GifView");
        if (view) view->setActive(true);
        if (fw::GameObject* promo = gif->find("Promo")) promo->setActive(view != nullptr);
        // The parent is switched on last, after view and card have their flags, so the advert
        // makes its choice with both in their starting state and GifStandIn then sees the result.
        gif->setActive(true);
        if (view) startRoutine(GifStandIn(), "GifStandIn");
    }
    return gif;
}

// Checks once per frame, with no time limit, until the view has frames or has been switched off.
// onDisable ends it with the other routines. The objects are looked up again on each pass because
// they may have gone during the wait.
fw::Routine NativeAdTest::GifStandIn() {
    for (;;) {
        fw::GameObject* gif = gifSplash();
        fw::GameObject* view = gif ? gif->find("GifView") : nullptr;
        if (!view || !view->activeSelf()) co_return;  // The advert chose the promo card.
        auto* player = view->getComponent<GifImageView>();
        if (player && !player->frames.empty()) {
            // Undoes the transparency set in bindGifView now that there is a frame to draw.
            if (auto* raw = view->getComponent<fw::RawImage>()) raw->color.a = 1;
            if (fw::GameObject* promo = gif->find("Promo")) promo->setActive(false);
            co_return;
        }
        co_await fw::wait::frame();
    }
}

void NativeAdTest::onEnable() {
    // onDisable sets reload, so a panel coming back runs creationStep again, while the first
    // enabling does not repeat what onCreate already does.
    if (!reload) return;
    world().log().info("enable");
    creationStep();
}

void NativeAdTest::onDisable() {
    guarded([&] {
        // ReadyToNative tests this shared flag after its wait, so clearing it cancels a request
        // that has not started yet.
        IsPanelShowing = false;
        stopAllRoutines();
        // The release routines stop with the rest: a panel going away must not leave the
        // scene's buttons blocked.
        releaseButtons();
        if (auto* c = AdsMainManagerController::live()) c->is_nativebanercheck = false;
        reload = true;
        // Hidden here so that the next showGifSplash finds it inactive and sets it up afresh.
        if (fw::GameObject* gif = gifSplash()) gif->setActive(false);
        // The pointer is kept, so LoadAd or onDestroy may call dispose() on the same ad a second
        // time.
        if (nativeAd) nativeAd->dispose();
        endTrace("", "none", "disabled");
    });
}

void NativeAdTest::onDestroy() {
    if (nativeAd) nativeAd->dispose();
}

void NativeAdTest::creationStep() {
    guarded([&] {
        showAdElements(false);
        admobFail = false;
        fbFail = false;
        // From here on this panel is the one the hooks serve. They capture nothing and look up
        // native_ins at each call, so they follow a change of panel and do nothing once the
        // reference is empty.
        native_ins = this;
        // The AdMob adapter reaches the live panel through these when the big banner fails.
        NativePanelLink::setAdmobFail = [] {
            if (NativeAdTest* p = native_ins.get()) p->admobFail = true;
        };
        NativePanelLink::fbFail = [] {
            NativeAdTest* p = native_ins.get();
            return p && p->fbFail;
        };
        NativePanelLink::showGif = [] {
            if (NativeAdTest* p = native_ins.get()) p->showGif();
        };
        // The wait runs on the panel itself rather than on the adapter, so it ends with the
        // panel and never outlives it.
        NativePanelLink::startReadyToNative = [](fw::Component&) {
            NativeAdTest* p = native_ins.get();
            if (p && p->gameObject().activeInHierarchy())
                p->startRoutine(p->ReadyToNative(), "ReadyToNative");
        };
        // With native_Start clear the hooks are in place and the elements hidden, but no request
        // begins.
        if (!native_Start) return;
        IsPanelShowing = true;
        priorityStep();
    });
}

// Decides which network goes first. "fb" starts the native wait and "admob" goes through the big
// banner rules; another value starts nothing and leaves the elements hidden. A missing controller
// throws to the guard in creationStep.
void NativeAdTest::priorityStep() {
    AdsMainManagerController* controller = AdsMainManagerController::live();
    if (!controller) throw std::runtime_error("no mediation controller");
    const std::string priority = controller->Get_Native_Priority(gameObject().tag());
    if (priority == "fb") {
        startRoutine(ReadyToNative(), "ReadyToNative");
        return;
    }
    if (priority != "admob") return;
    if (QuorvaneAds::FBBtnInteractableFill && is_curr_panel) releaseButtons();
    showAdElements(false);
    if (QuorvaneAds::AdmobBigBanner) {
        const BigBanner big = bigBannerOf(nativetype);
        // For example, Exit with AdmobBigBannerPanel set asks for the banner at once and makes no
        // native request. With that flag clear, Exit goes on to the native wait below.
        if (big.typeHasOne) {
            beginTrace("priority admob");
            requestBigBanner(*big.unit, big.note);
            endTrace("", "big banner");
            return;
        }
        // These types have no big banner, so while the master switch is on an "admob" priority
        // shows nothing for them. With the switch off they take the native route like the rest.
        if (nativetype == Type::Simple || nativetype == Type::Splashloading ||
            nativetype == Type::Panel || nativetype == Type::FullScreen)
            return;
    }
    startRoutine(ReadyToNative(), "ReadyToNative");
}

// Throws when there is no AdMob adapter, before anything is traced or requested, so the caller's
// endTrace is skipped and the record stays open.
void NativeAdTest::requestBigBanner(const std::optional<std::string>& unit, const char* note) {
    if (note) world().log().info(note);
    AdsManagerMainMenu* admob = AdsManagerMainMenu::live();
    if (!admob) throw std::runtime_error("no AdMob adapter");
    traceAsk("admob " + unit.value_or(""), "big banner requested");
    admob->request_Big_banner(unit.value_or(""));
}

// --- routines ---

fw::Routine NativeAdTest::ReadyToNative() {
    world().log().info("ReadyToNative");
    // The wait is in real time, so a changed game time scale does not stretch it. The flags are
    // read after it because they can change in those two seconds.
    co_await fw::wait::realSeconds(2);
    world().log().info("WaitForSeconds complete");
    if (!IsPanelShowing) co_return;
    // A house ad on screen takes precedence: the request is dropped and only nativeShowing is set.
    if (HouseAdSources::homeAdShowing()) {
        nativeShowing = true;
        co_return;
    }
    world().log().info("showfbNative");
    showfbNative();
}

fw::Routine NativeAdTest::ButtonRelease(double seconds) {
    co_await fw::wait::realSeconds(seconds);
    // The conditions are tested again after the wait, since the setting may have changed
    // meanwhile. If the list was already released, releaseButtons finds it empty.
    if (QuorvaneAds::FBBtnInteractableFill && is_curr_panel) releaseButtons();
}

fw::Routine NativeAdTest::is_nativeadload() {
    const bool delayed = (Adplace == Place::SplashLeft && QuorvaneAds::FBDelayFill) ||
                         (QuorvaneAds::FBDelayPanelFill && is_curr_panel) ||
                         (QuorvaneAds::FBDelayLoadingFill && Adplace == Place::LoadingLeft);
    if (delayed) {
        while (count_coverdelaytime < 12) {
            ++count_coverdelaytime;
            co_await fw::wait::realSeconds(0.3);
        }
    } else {
        for (int rechecks = 0; !fbAd_isload && rechecks < 15; ++rechecks) {
            ++count_coverdelaytime;
            co_await fw::wait::realSeconds(0.3);
        }
    }
    event_sucessnativeAD();
}

fw::Routine NativeAdTest::ActionButtonAfter(double seconds) {
    co_await fw::wait::realSeconds(seconds);
    on_actionbt_interactable();
}

fw::Routine NativeAdTest::ManageAfter(double seconds) {
    co_await fw::wait::realSeconds(seconds);
    // Set even when there is no animator to trigger.
    checkanim = true;
    if (fw::GameObject* o = animadchoice.get())
        if (auto* animator = o->getComponent<fw::Animator>()) animator->SetTrigger("end");
}

// --- the request ---

void NativeAdTest::showfbNative() {
    guarded([&] {
        AdsManagerMainMenu::IsBigBannerShowing = false;
        beginTrace("native");
        const std::string& tag = gameObject().tag();
        const std::optional<std::string>* setting =
            tag == "Loading"  ? &QuorvaneAds::FBClickFillAdjustLoading
            : tag == "Splash" ? &QuorvaneAds::FBClickFillAdjustSplash
            : tag == "Panal"  ? &QuorvaneAds::FBClickFillAdjustPanal
                              : nullptr;
        // A setting that is missing or not a whole number keeps the rate, as another tag does.
        if (setting)
            if (auto rate = clickRateOf(*setting)) temp_clickrate = *rate;
        world().log().info(" +++++++++++++++++++  temp_clickrate " +
                           std::to_string(temp_clickrate));
        // A clickDraw from 0 to 10 fixes the draw; a value outside that range asks for a random
        // one.
        const int r =
            clickDraw >= 0 && clickDraw <= 10 ? clickDraw : static_cast<int>(kzvRandomIndex(11));
        // With a rate of 30, a draw of 3 passes (30 <= 30) and a draw of 4 does not (40 > 30). A
        // draw of 0 passes at any positive rate, and a rate of 0 or less leaves FBClickFill as it
        // was.
        if (temp_clickrate > 0) QuorvaneAds::FBClickFill = 10 * r <= temp_clickrate;

        // Must come before the button blocking below, which tests is_curr_panel.
        if (isPanelPlacement(Adplace)) {
            is_curr_panel = true;
            AdCallingHelper::PanelActivate = true;
        }
        if (QuorvaneAds::FBBtnInteractableFill && is_curr_panel) {
            // What an earlier request of this panel blocked comes free first, so no button is
            // lost from the list. Only buttons the player could press now are blocked and
            // later released: a button the game had switched off stays off.
            releaseButtons();
            btn_Array.clear();
            for (fw::Component* c :
                 world().componentsOfType(fw::Registry::get().of<fw::Button>())) {
                auto* button = static_cast<fw::Button*>(c);
                if (!button->interactable) continue;
                button->interactable = false;
                btn_Array.push_back(c->gameObject().ref());
            }
            // The upper limit for the blocking when neither network answer arrives. An ad that
            // loads after 1 s without the panel delay frees the buttons at about 3 s, and this
            // timer then finds the list empty.
            startRoutine(ButtonRelease(7), "ButtonRelease");
        }
        showAdElements(false);

        switch (nativetype) {
            case Type::Simple:
                // With both checks set, the single attempt uses the "All" unit, and a failure goes
                // straight to the fallbacks.
                check1 = check2 = true;
                LoadAd();
                return;
            case Type::Splashloading:
                // A set flag means the GIF here and no native request. A clear one leaves the
                // switch and ends in failureStep.
                if (!QuorvaneAds::FBloadingFill) break;
                if (inBootScene() && Adplace == Place::SplashRight) extendBootDeadline(5, false);
                showAdElements(false);
                endTrace("", showGifSplash() ? "gif" : "none", "loading fill: the GIF instead");
                return;
            case Type::Panel:
                if (QuorvaneAds::FBpanelFill) {
                    check1 = check2 = false;
                    LoadAd();
                    return;
                }
                // Goes to the GIF directly, without failureStep, so no big banner is considered
                // and fbFail stays false.
                showAdElements(false);
                endTrace("", showGifSplash() ? "gif" : "none", "panel fill clear");
                return;
            case Type::StartSplash:
            case Type::Levelloading:
            case Type::Exit:
            case Type::Success:
            case Type::Fail:
            case Type::Pause:
                if (fillFlag(nativetype)) {
                    check1 = check2 = false;
                    LoadAd();
                    return;
                }
                break;
            case Type::FullScreen:
                break;
        }
        // Types that leave the switch skip the retry chain. FullScreen needs both checks set for
        // chooseNativeID to return its own unit; for the others they make failureStep pass its two
        // retries and go straight to the fallbacks.
        check1 = check2 = true;
        if (nativetype == Type::FullScreen)
            LoadAd();
        else
            failureStep();
    });
}

// Maps the type to a row of three units and the two checks to a column. Several types share a row:
// Simple, Splashloading and StartSplash use one, Panel and Exit another.
std::string NativeAdTest::chooseNativeID() const {
    using Column = const std::optional<std::string>*;
    struct Row {
        Column custom, plain, all;
    };
    Row row{};
    switch (nativetype) {
        case Type::Simple:
        case Type::Splashloading:
        case Type::StartSplash:
            row = {&AdIDs::FBNativeID_Custom, &AdIDs::FBNativeID, &AdIDs::FBNativeID_All};
            break;
        case Type::Panel:
        case Type::Exit:
            row = {&AdIDs::FBNativeExitID_Custom, &AdIDs::FBNativeExitID,
                   &AdIDs::FBNativeExitID_All};
            break;
        case Type::Levelloading:
            row = {&AdIDs::FBNativeLoadingID_Custom, &AdIDs::FBNativeLoadingID,
                   &AdIDs::FBNativeLoadingID_All};
            break;
        case Type::Success:
            row = {&AdIDs::FBNativeSucessID_Custom, &AdIDs::FBNativeSucessID,
                   &AdIDs::FBNativeSucessID_All};
            break;
        case Type::Fail:
            row = {&AdIDs::FBNativeFailID_Custom, &AdIDs::FBNativeFailID,
                   &AdIDs::FBNativeFailID_All};
            break;
        case Type::Pause:
            row = {&AdIDs::FBNativePauseID_Custom, &AdIDs::FBNativePauseID,
                   &AdIDs::FBNativePauseID_All};
            break;
        case Type::FullScreen:
            if (check1 && check2) return AdIDs::FBNativeFullScreenID.value_or("");
            return nativeID;
    }
    // The chain for Success: check1 clear gives the Custom unit, check1 set with check2 clear
    // gives the plain one, and both set gives the "All" unit.
    const Column chosen = !check1 ? row.custom : !check2 ? row.plain : row.all;
    return chosen->value_or("");
}

// Makes one attempt with the unit the checks select. failureStep calls it again after changing a
// check, so the previous ad is disposed before it is replaced.
void NativeAdTest::LoadAd() {
    guarded([&] {
        nativeID = chooseNativeID();
        world().log().info("FBID +++++++++++++++++++  nativeID " + nativeID);
        if (nativeAd) nativeAd->dispose();
        fbAd_isload = false;
        nativeAd = fw::audience::NativeAd::create(nativeID);
        nativeAd->bind(fw::Ref<fw::Component>(this));
        // The callbacks are set before loadAd so that an early answer is not missed. They capture
        // the raw panel pointer, so the ad must not call back once the panel is gone; onDisable
        // and onDestroy dispose it.
        nativeAd->nativeAdDidLoad = [this] { onLoaded(); };
        nativeAd->nativeAdDidFailWithError = [this](const std::string& e) { onFailed(e); };
        nativeAd->nativeAdWillLogImpression = [] {};
        nativeAd->nativeAdDidClick = [] {};
        nativeAd->loadAd();
    });
}

// Fills the views and closes the trace. The elements appear right here; what is_nativeadload holds
// back is hiding the banner and releasing the buttons.
void NativeAdTest::onLoaded() {
    guarded([&] {
        attempts.push_back(nativeID + ": loaded");
        traceAsk("fb " + nativeID, "loaded");
        // The result of the draw in showfbNative takes effect here: it decides whether a tap on
        // the call-to-action button counts as a tap on the ad.
        if (QuorvaneAds::FBClickFill) {
            nativeAd->registerGameObjectForInteraction(mediaView, callToActionButton, iconImage);
        } else {
            world().log().info("FBClickFill off: the call-to-action button is not ad area");
            nativeAd->registerGameObjectForInteraction(mediaView, iconImage);
        }
        NativeLoaded = true;
        fbAd_isload = true;
        world().log().info("---Images loaded.");
        // is_nativeadload counts up from this value. Without the reset, a second ad would find 12
        // from the first and skip the 3.6 s hold.
        count_coverdelaytime = 0;
        if (inBootScene() && Adplace == Place::SplashLeft) extendBootDeadline(8, false);

        showAdElements(true);
        if (fw::GameObject* o = adChoices.get())
            if (auto* mark = o->getComponent<fw::audience::AdChoices>()) mark->SetAd(nativeAd);
        auto setText = [](const fw::Ref<fw::Text>& ref, const std::string& text) {
            if (fw::Text* t = ref.get()) t->text = text;
        };
        setText(advertiserName, nativeAd->advertiserName());
        setText(socialContext, nativeAd->socialContext());
        setText(body, nativeAd->body());
        setText(sponsored, nativeAd->sponsoredTranslation());
        if (fw::GameObject* button = callToActionButton.get())
            if (auto* label = button->getComponentInChildren<fw::Text>(true))
                label->text = nativeAd->callToAction();
        auto setPicture = [](const fw::ObjectRef& ref, std::shared_ptr<const fw::Texture> pic) {
            if (fw::GameObject* o = ref.get())
                if (auto* raw = o->getComponent<fw::RawImage>()) {
                    // The ad hands out const textures while the raw image takes a non-const one,
                    // hence the cast.
                    raw->texture = std::const_pointer_cast<fw::Texture>(pic);
                    // A missing picture stays transparent instead of being drawn as a white box.
                    raw->color.a = pic ? 1.0f : 0.0f;
                }
        };
        setPicture(mediaView, nativeAd->coverImage());
        setPicture(iconImage, nativeAd->iconImage());
        endTrace("fb", "");
        startRoutine(is_nativeadload(), "is_nativeadload");
    });
}

// The trace stays open through the retries, so one record lists the answers of the units tried.
void NativeAdTest::onFailed(const std::string& error) {
    guarded([&] {
        world().log().info("Native ad failed to load with error: " + error);
        attempts.push_back(nativeID + ": " + error);
        traceAsk("fb " + nativeID, "failed: " + error);
        failureStep();
    });
}

// Advances the chain by one step per failure. With both checks clear, the first failure loads the
// plain unit, the second the "All" unit, and the third passes both tests and reaches the
// fallbacks. It has no guard of its own and relies on those of its callers.
void NativeAdTest::failureStep() {
    if (!check1) {
        check1 = true;
        LoadAd();
        return;
    }
    if (!check2) {
        check2 = true;
        LoadAd();
        return;
    }
    // No ad is coming, so the buttons are freed now instead of at the 7 s limit.
    if (QuorvaneAds::FBBtnInteractableFill && is_curr_panel) releaseButtons();
    showAdElements(false);
    // Set before the banner is requested, because the AdMob adapter can read it through
    // NativePanelLink::fbFail.
    fbFail = true;
    // admobFail means the big banner has already failed for this panel, so it is not asked again
    // and the GIF follows. creationStep clears the flag.
    if (!admobFail && QuorvaneAds::AdmobBigBanner) {
        const BigBanner big = bigBannerOf(nativetype);
        if (big.typeHasOne) {
            requestBigBanner(*big.unit, nullptr);
            endTrace("", "big banner");
            return;
        }
        // With the master switch on and no AdMob failure so far, these types end with nothing
        // shown.
        if (nativetype == Type::Simple || nativetype == Type::Splashloading ||
            nativetype == Type::Panel || nativetype == Type::FullScreen) {
            endTrace("", "none");
            return;
        }
    }
    showGif();
}

// The last step after a load. Outside the boot scene's left splash it raises is_nativebanercheck
// and hides the banner; for that splash it extends the boot deadline instead. If the controller is
// missing, the throw skips the release below and the 7 s routine frees the buttons.
void NativeAdTest::event_sucessnativeAD() {
    guarded([&] {
        if (!inBootScene() || Adplace != Place::SplashLeft) {
            if (AdsMainManagerController* c = AdsMainManagerController::live()) {
                c->is_nativebanercheck = true;
                c->hide_Banner();
            } else {
                throw std::runtime_error("no mediation controller");
            }
        } else {
            extendBootDeadline(8, true);
        }
        showAdElements(true);
        // With the panel delay, the 3.6 s hold and these 4 s add up to 7.6 s after loading, so the
        // 7 s routine from the request releases first. Without it, 2 s is usually the earlier one.
        if (is_curr_panel)
            startRoutine(ButtonRelease(QuorvaneAds::FBDelayPanelFill ? 4 : 2), "ButtonRelease");
    });
}

// --- elements and fallbacks ---

void NativeAdTest::showAdElements(bool show) {
    setActive(adChoices, show);
    setActive(socialContext, show);
    setActive(sponsored, show);
    setActive(advertiserName, show);
    setActive(body, show);
    setActive(callToActionButton, show);
    if (auto* image = getComponent<fw::Image>()) {
        // The backdrop is nearly opaque for full screen (250/255, about 0.98) and lets the game
        // show through elsewhere (150/255, about 0.59). It is hidden by zero alpha, not by
        // disabling the image.
        const float alpha = Adplace == Place::FullScreen ? 250.0f / 255 : 150.0f / 255;
        image->color =
            show ? fw::Color{50.0f / 255, 50.0f / 255, 50.0f / 255, alpha} : fw::Color{0, 0, 0, 0};
    }
}

// The last fallback, reached from failureStep or from the AdMob adapter through NativePanelLink.
// In the second case the record may already be closed as "big banner", and endTrace then does
// nothing.
void NativeAdTest::showGif() {
    guarded([&] {
        AdsManagerMainMenu::IsBigBannerShowing = false;
        if (AdsMainManagerController* c = AdsMainManagerController::live())
            c->is_nativebanercheck = false;
        const bool gif = gifSplash() != nullptr;
        if (gif) {
            world().log().info("**** showGif ***");
            showGifSplash();
        }
        endTrace("", gif ? "gif" : "none");
    });
}

// Each blocking is released once: a later release (the 7 s one after the reveal's) finds the
// list empty and leaves alone a button the game has switched off since.
void NativeAdTest::releaseButtons() {
    for (const fw::ObjectRef& ref : btn_Array)
        if (fw::GameObject* o = ref.get())
            if (auto* button = o->getComponent<fw::Button>()) button->interactable = true;
    btn_Array.clear();
}

void NativeAdTest::extendBootDeadline(float seconds, bool reportMissing) {
    // The hook may be unset, so it is tested before the call. An unset hook and a false result are
    // treated alike.
    const bool boot = BootLink::extendDeadline && BootLink::extendDeadline(world(), seconds);
    if (!boot && reportMissing) world().log().error("main camera or quorvaneal not found");
}

fw::GameObject* NativeAdTest::gifSplash() const {
    return gameObject().find("GifSplash");
}

bool NativeAdTest::inBootScene() const {
    // The boot scene is recognised by build index 1, so reordering the scene list changes which
    // scene gets the deadline extensions.
    return world().activeScene()->buildIndex() == 1;
}

// --- bindable operations ---

void NativeAdTest::CloseNative() {
    // Deactivating the object brings on onDisable, which does the actual clean-up and arms the
    // reload for the next enabling.
    gameObject().setActive(false);
}

void NativeAdTest::openAdchoicelink() {
    guarded([&] {
        if (nativeAd && !nativeAd->adChoicesLinkUrl().empty())
            world().device().openURL(nativeAd->adChoicesLinkUrl());
    });
}

void NativeAdTest::on_smartbanner() {
    guarded([&] {
        AdsManagerMainMenu* admob = AdsManagerMainMenu::live();
        if (!admob) throw std::runtime_error("no AdMob adapter");
        admob->request_smart_banner();
    });
}

void NativeAdTest::NextScene() {
    world().loadScene("RewardedVideoAdScene");
}

void NativeAdTest::off_actionbt_interactable() {
    if (fw::GameObject* o = callToActionButton.get())
        if (auto* b = o->getComponent<fw::Button>()) b->interactable = false;
}

void NativeAdTest::on_actionbt_interactable() {
    if (fw::GameObject* o = callToActionButton.get())
        if (auto* b = o->getComponent<fw::Button>()) b->interactable = true;
}

// Used with off_actionbt_interactable: switch the button off, then call this to have it come back
// after the given real seconds. Disabling the panel stops the routine, and the button then stays
// as it is.
void NativeAdTest::CallActionBtRoutine(double seconds) {
    startRoutine(ActionButtonAfter(seconds), "ActionButtonAfter");
}

void NativeAdTest::CallManageRoutine(double seconds) {
    startRoutine(ManageAfter(seconds), "ManageAfter");
}
