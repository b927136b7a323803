/*
 * Imitates AdMob's banner, interstitial and rewarded video on top of the ad sandbox. A load is
 * answered later through answerLoad, which sets `loaded_` and raises the loaded or failed event.
 * Full-screen ads spend that flag in show() and hand the sandbox a set of guarded steps that raise
 * their events, whereas a banner is registered once and reports through onScreen() whether it is
 * visible. Destroying a banner or interstitial silences the steps still waiting.
 */
#include "platform/adnet/admob.h"

#include <utility>

namespace fw::admob {

using adnet::raise;

std::string_view sizeName(AdSize size) {
    switch (size) {
        case AdSize::Banner:
            return "standard";
        case AdSize::SmartBanner:
            return "smart";
        case AdSize::MediumRectangle:
            return "medium rectangle";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

std::string_view positionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::TopLeft:
            return "top-left";
        case AdPosition::TopRight:
            return "top-right";
    }
    return "";
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position, Ref<Component> owner)
    : AdObject(adnet::Network::AdMob, std::move(adUnitId), owner),
      size_(size),
      position_(position) {}

// Registration has to follow construction, because the sandbox is given the shared pointer. A
// banner built without create() is not registered here.
std::shared_ptr<BannerView> BannerView::create(std::string adUnitId, AdSize size,
                                               AdPosition position, Ref<Component> owner) {
    auto view = std::make_shared<BannerView>(std::move(adUnitId), size, position, owner);
    if (auto sb = view->sandbox()) sb->addBanner(view);
    return view;
}

// During a reload `loaded_` keeps its old value, so a visible banner stays up until the answer; a
// failed answer then takes it off the screen.
void BannerView::loadAd(const AdRequest&) {
    if (disposed()) return;
    answerLoad<BannerView>(
        [](BannerView& x) { raise(x.onAdLoaded); },
        [](BannerView& x, const std::string& e) { raise(x.onAdFailedToLoad, e); });
}

void BannerView::show() {
    hidden_ = false;
}

// Only the flag changes: the load is kept, and a banner hidden while loading still raises its load
// events but stays off the screen.
void BannerView::hide() {
    hidden_ = true;
}

// Final for this object: loadAd returns at once when disposed, and a load answer still on its way
// is dropped by the guard.
void BannerView::destroy() {
    loaded_ = false;
    markDisposed();
}

void BannerView::click() {
    if (!onScreen()) return;
    // Opening and leaving are raised in one step, and closing follows after kClickAwaySeconds.
    // Each step checks the banner again when it runs, so one destroyed in between raises no
    // onAdClosed.
    deliver<BannerView>(0, [](BannerView& b) {
        raise(b.onAdOpening);
        raise(b.onAdLeavingApplication);
    });
    deliver<BannerView>(adnet::kClickAwaySeconds, [](BannerView& b) { raise(b.onAdClosed); });
}

std::optional<adnet::BannerOnScreen> BannerView::onScreen() const {
    if (disposed() || !loaded_ || hidden_) return std::nullopt;
    return adnet::BannerOnScreen{network(), unit(), std::string(sizeName(size_)),
                                 std::string(positionName(position_))};
}

InterstitialAd::InterstitialAd(std::string adUnitId, Ref<Component> owner)
    : AdObject(adnet::Network::AdMob, std::move(adUnitId), owner) {}

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string adUnitId, Ref<Component> owner) {
    return std::make_shared<InterstitialAd>(std::move(adUnitId), owner);
}

void InterstitialAd::loadAd(const AdRequest&) {
    if (disposed()) return;
    answerLoad<InterstitialAd>(
        [](InterstitialAd& x) { raise(x.onAdLoaded); },
        [](InterstitialAd& x, const std::string& e) { raise(x.onAdFailedToLoad, e); });
}

void InterstitialAd::show() {
    auto sb = sandbox();
    if (!sb || !isLoaded()) return;
    // One load pays for one show. Clearing the flag before the sandbox takes over also means that
    // a new load answered while the ad is up is not wiped out.
    loaded_ = false;
    adnet::ShowSteps steps;
    steps.opened = guarded<InterstitialAd>([](InterstitialAd& a) { raise(a.onAdOpening); });
    steps.leftApplication =
        guarded<InterstitialAd>([](InterstitialAd& a) { raise(a.onAdLeavingApplication); });
    // A guarded step takes no argument but `closed` receives an Answer, so this wrapper drops it.
    steps.closed = [closed = guarded<InterstitialAd>([](InterstitialAd& a) {
                        raise(a.onAdClosed);
                    })](adnet::Answer) { closed(); };
    sb->show(network(), unit(), adnet::FullScreenKind::Interstitial, std::move(steps));
}

void InterstitialAd::destroy() {
    loaded_ = false;
    markDisposed();
}

// Starts with neither unit nor owner: loadAd supplies the unit, and without a bound owner the
// callbacks are not tied to a component's removal.
RewardBasedVideoAd::RewardBasedVideoAd() : AdObject(adnet::Network::AdMob, std::string()) {}

namespace {
struct SharedRewardedVideo {
    std::shared_ptr<RewardBasedVideoAd> video;
};
}  // namespace

// The video is created on first use and kept in the current sandbox's kit state, so callers within
// one sandbox share the same object, its handlers and its load.
std::shared_ptr<RewardBasedVideoAd> RewardBasedVideoAd::instance() {
    auto& shared = adnet::sandbox().kitState<SharedRewardedVideo>();
    if (!shared.video) shared.video = std::make_shared<RewardBasedVideoAd>();
    return shared.video;
}

void RewardBasedVideoAd::loadAd(const AdRequest&, std::string adUnitId) {
    if (!sandbox()) return;
    // The unit must be set before answerLoad, which looks up the error and latency by unit.
    setUnit(std::move(adUnitId));
    answerLoad<RewardBasedVideoAd>(
        [](RewardBasedVideoAd& x) { raise(x.onAdLoaded); },
        [](RewardBasedVideoAd& x, const std::string& e) { raise(x.onAdFailedToLoad, e); });
}

void RewardBasedVideoAd::show() {
    auto sb = sandbox();
    if (!sb || !loaded_) return;
    loaded_ = false;
    adnet::ShowSteps steps;
    steps.opened = guarded<RewardBasedVideoAd>([](RewardBasedVideoAd& v) {
        raise(v.onAdOpening);
        raise(v.onAdStarted);
    });
    steps.leftApplication =
        guarded<RewardBasedVideoAd>([](RewardBasedVideoAd& v) { raise(v.onAdLeavingApplication); });
    // The reward is a step apart from closing, so onAdClosed alone does not tell that a reward was
    // earned. The handler gets a default Reward.
    steps.rewarded =
        guarded<RewardBasedVideoAd>([](RewardBasedVideoAd& v) { raise(v.onAdRewarded, Reward{}); });
    steps.closed = [closed = guarded<RewardBasedVideoAd>([](RewardBasedVideoAd& v) {
                        raise(v.onAdClosed);
                    })](adnet::Answer) { closed(); };
    sb->show(network(), unit(), adnet::FullScreenKind::RewardedVideo, std::move(steps));
}

}  // namespace fw::admob
