/*
 * Stands in for an ad network's client side: interstitials, rewarded videos, banner views and
 * native ads. A load request is answered in a later frame, from the unit's settings, by either the
 * loaded or the failed callback. A full-screen show packs its callbacks into ShowSteps and hands
 * them to the sandbox, which decides when they run. The loaded_ flag ties the calls together:
 * showing needs a finished load, and dispose ends the object's use for good.
 */
#include "platform/adnet/audience_network.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw::audience {

using adnet::raise;

namespace {

constexpr adnet::Network kNetwork = adnet::Network::AudienceNetwork;

// The sandbox's pictures: an icon (a green disc on cream) and a cover (sky over a field).
std::shared_ptr<const Texture> drawIcon() {
    // Pixel indexes run from 0 to 127, so 63.5 is the exact centre and the disc comes out
    // symmetric.
    auto t = std::make_shared<Texture>(128, 128);
    t->fill({250, 240, 210, 255});
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (std::hypot(x - 63.5, y - 63.5) < 48) t->setPixel32(x, y, {60, 150, 70, 255});
    return t;
}

std::shared_ptr<const Texture> drawCover() {
    auto t = std::make_shared<Texture>(640, 360);
    for (int y = 0; y < 360; ++y) {
        // The sky's red climbs from 120 at row 0 to 169 at row 199, and the field's blue from 40
        // at row 200 to 79 at row 359, so neither cast to uint8_t overflows.
        const Rgba8 c = y < 200 ? Rgba8{static_cast<uint8_t>(120 + y / 4), 180, 240, 255}
                                : Rgba8{200, 160, static_cast<uint8_t>(40 + (y - 200) / 4), 255};
        for (int x = 0; x < 640; ++x) t->setPixel32(x, y, c);
    }
    return t;
}

}  // namespace

InterstitialAd::InterstitialAd(std::string placementId)
    : AdObject(kNetwork, std::move(placementId)) {}

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string placementId) {
    return std::make_shared<InterstitialAd>(std::move(placementId));
}

void InterstitialAd::loadAd() {
    if (disposed()) return;
    answerLoad<InterstitialAd>([](InterstitialAd& x) { raise(x.interstitialAdDidLoad); },
                               [](InterstitialAd& x, const std::string& e) {
                                   raise(x.interstitialAdDidFailWithError, e);
                               });
}

bool InterstitialAd::show() {
    auto sb = sandbox();
    if (!sb || !isValid()) return false;
    // The load is spent here, so a second show returns false until another loadAd has been
    // answered with a fill.
    loaded_ = false;
    adnet::ShowSteps steps;
    steps.opened = guarded<InterstitialAd>(
        [](InterstitialAd& a) { raise(a.interstitialAdWillLogImpression); });
    steps.leftApplication =
        guarded<InterstitialAd>([](InterstitialAd& a) { raise(a.interstitialAdDidClick); });
    // The sandbox passes the answer along, but this kit's callback takes no argument, so the
    // wrapper drops it.
    steps.closed = [closed = guarded<InterstitialAd>([](InterstitialAd& a) {
                        raise(a.interstitialAdDidClose);
                    })](adnet::Answer) { closed(); };
    sb->show(network(), unit(), adnet::FullScreenKind::Interstitial, std::move(steps));
    return true;
}

void InterstitialAd::dispose() {
    // A show already handed to the sandbox is not taken back; its remaining steps find the object
    // disposed and stay silent.
    loaded_ = false;
    markDisposed();
}

RewardedVideoAd::RewardedVideoAd(std::string placementId)
    : AdObject(kNetwork, std::move(placementId)) {}

std::shared_ptr<RewardedVideoAd> RewardedVideoAd::create(std::string placementId) {
    return std::make_shared<RewardedVideoAd>(std::move(placementId));
}

void RewardedVideoAd::loadAd() {
    if (disposed()) return;
    answerLoad<RewardedVideoAd>([](RewardedVideoAd& x) { raise(x.rewardedVideoAdDidLoad); },
                                [](RewardedVideoAd& x, const std::string& e) {
                                    raise(x.rewardedVideoAdDidFailWithError, e);
                                });
}

bool RewardedVideoAd::show() {
    auto sb = sandbox();
    if (!sb || !isValid()) return false;
    loaded_ = false;
    adnet::ShowSteps steps;
    steps.opened = guarded<RewardedVideoAd>(
        [](RewardedVideoAd& v) { raise(v.rewardedVideoAdWillLogImpression); });
    steps.leftApplication =
        guarded<RewardedVideoAd>([](RewardedVideoAd& v) { raise(v.rewardedVideoAdDidClick); });
    // Runs only on the answer Complete and ahead of the closed step, so a skipped or clicked video
    // closes without it.
    steps.rewarded =
        guarded<RewardedVideoAd>([](RewardedVideoAd& v) { raise(v.rewardedVideoAdComplete); });
    steps.closed = [closed = guarded<RewardedVideoAd>([](RewardedVideoAd& v) {
                        raise(v.rewardedVideoAdDidClose);
                    })](adnet::Answer) { closed(); };
    sb->show(network(), unit(), adnet::FullScreenKind::RewardedVideo, std::move(steps));
    return true;
}

void RewardedVideoAd::dispose() {
    loaded_ = false;
    markDisposed();
}

AdView::AdView(std::string placementId, AdSize) : AdObject(kNetwork, std::move(placementId)) {}

std::shared_ptr<AdView> AdView::create(std::string placementId, AdSize size) {
    auto view = std::make_shared<AdView>(std::move(placementId), size);
    // Registration needs the shared_ptr, so it cannot happen in the constructor. The sandbox holds
    // only a weak reference: once the caller drops the view, it leaves the listing.
    if (auto sb = view->sandbox()) sb->addBanner(view);
    return view;
}

void AdView::loadAd() {
    if (disposed()) return;
    answerLoad<AdView>([](AdView& x) { raise(x.adViewDidLoad); },
                       [](AdView& x, const std::string& e) { raise(x.adViewDidFailWithError, e); });
}

bool AdView::show(double x, double y) {
    if (!isLoaded()) return false;
    shown_ = true;
    x_ = x;
    y_ = y;
    // Raised once per view: hiding and showing again logs no second impression. The delay of 0
    // still means a later frame.
    if (!impressionLogged_) {
        impressionLogged_ = true;
        deliver<AdView>(0, [](AdView& v) { raise(v.adViewWillLogImpression); });
    }
    return true;
}

void AdView::hide() {
    shown_ = false;
}

void AdView::dispose() {
    loaded_ = false;
    shown_ = false;
    markDisposed();
}

void AdView::click() {
    if (onScreen()) deliver<AdView>(0, [](AdView& v) { raise(v.adViewDidClick); });
}

std::optional<adnet::BannerOnScreen> AdView::onScreen() const {
    if (!shown_ || !isLoaded()) return std::nullopt;
    char pos[64];
    // With x 10 and y 20.5 the listed position reads "10,20.5".
    std::snprintf(pos, sizeof pos, "%g,%g", x_, y_);
    return adnet::BannerOnScreen{network(), unit(), "height 50", pos};
}

NativeAd::NativeAd(std::string placementId) : AdObject(kNetwork, std::move(placementId)) {}

std::shared_ptr<NativeAd> NativeAd::create(std::string placementId) {
    return std::make_shared<NativeAd>(std::move(placementId));
}

void NativeAd::loadAd() {
    if (disposed()) return;
    answerLoad<NativeAd>(
        [](NativeAd& n) {
            // The texts and pictures are filled in before the callback is raised, because the game
            // reads them from inside it.
            n.title_ = "Sandbox Farms";
            n.body_ = "Grow, harvest and trade on the sandbox farm (" + n.unit() + ").";
            n.socialContext_ = "1.2M people play this";
            n.callToAction_ = "Install Now";
            n.sponsored_ = "Sponsored";
            n.adChoicesLink_ = "http://127.0.0.1/adchoices";
            n.icon_ = drawIcon();
            n.cover_ = drawCover();
            raise(n.nativeAdDidLoad);
        },
        [](NativeAd& n, const std::string& e) { raise(n.nativeAdDidFailWithError, e); });
}

void NativeAd::registerGameObjectForInteraction(ObjectRef mediaView, ObjectRef callToAction,
                                                ObjectRef iconView) {
    if (!isValid()) return;
    mediaView_ = mediaView;
    callToActionView_ = callToAction;
    iconView_ = iconView;
    // Registering again swaps the views but logs no second impression.
    if (!registered_) deliver<NativeAd>(0, [](NativeAd& n) { raise(n.nativeAdWillLogImpression); });
    registered_ = true;
}

void NativeAd::click() {
    if (registered_ && isValid())
        deliver<NativeAd>(0, [](NativeAd& n) { raise(n.nativeAdDidClick); });
}

void NativeAd::dispose() {
    loaded_ = false;
    registered_ = false;
    markDisposed();
}

double AdUtility::convert(double pixels) {
    World* w = World::currentOrNull();
    // At 320 dpi, 100 pixels give 50 units; without a world the 160 dpi fallback returns the
    // pixels unchanged.
    const double dpi = w ? w->device().dpi() : 160.0;
    return pixels * 160.0 / dpi;
}

}  // namespace fw::audience
