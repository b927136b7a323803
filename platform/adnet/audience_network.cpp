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
    auto sb = sandbox();
    if (!sb || disposed()) return;
    const unsigned gen = ++loadGeneration_;
    auto error = sb->loadError(network(), unit());
    deliver<InterstitialAd>(sb->settings(network(), unit()).latency,
                            [gen, error](InterstitialAd& a) {
                                if (a.loadGeneration_ != gen) return;
                                a.loaded_ = !error;
                                if (error)
                                    raise(a.interstitialAdDidFailWithError, *error);
                                else
                                    raise(a.interstitialAdDidLoad);
                            });
}

bool InterstitialAd::show() {
    auto sb = sandbox();
    if (!sb || !isValid()) return false;
    loaded_ = false;
    adnet::ShowSteps steps;
    steps.opened = guarded<InterstitialAd>(
        [](InterstitialAd& a) { raise(a.interstitialAdWillLogImpression); });
    steps.leftApplication =
        guarded<InterstitialAd>([](InterstitialAd& a) { raise(a.interstitialAdDidClick); });
    steps.closed = [closed = guarded<InterstitialAd>([](InterstitialAd& a) {
                        raise(a.interstitialAdDidClose);
                    })](adnet::Answer) { closed(); };
    sb->show(network(), unit(), adnet::FullScreenKind::Interstitial, std::move(steps));
    return true;
}

void InterstitialAd::dispose() {
    loaded_ = false;
    markDisposed();
}

RewardedVideoAd::RewardedVideoAd(std::string placementId)
    : AdObject(kNetwork, std::move(placementId)) {}

std::shared_ptr<RewardedVideoAd> RewardedVideoAd::create(std::string placementId) {
    return std::make_shared<RewardedVideoAd>(std::move(placementId));
}

void RewardedVideoAd::loadAd() {
    auto sb = sandbox();
    if (!sb || disposed()) return;
    const unsigned gen = ++loadGeneration_;
    auto error = sb->loadError(network(), unit());
    deliver<RewardedVideoAd>(sb->settings(network(), unit()).latency,
                             [gen, error](RewardedVideoAd& v) {
                                 if (v.loadGeneration_ != gen) return;
                                 v.loaded_ = !error;
                                 if (error)
                                     raise(v.rewardedVideoAdDidFailWithError, *error);
                                 else
                                     raise(v.rewardedVideoAdDidLoad);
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
    if (auto sb = view->sandbox()) sb->addBanner(view);
    return view;
}

void AdView::loadAd() {
    auto sb = sandbox();
    if (!sb || disposed()) return;
    const unsigned gen = ++loadGeneration_;
    auto error = sb->loadError(network(), unit());
    deliver<AdView>(sb->settings(network(), unit()).latency, [gen, error](AdView& v) {
        if (v.loadGeneration_ != gen) return;
        v.loaded_ = !error;
        if (error)
            raise(v.adViewDidFailWithError, *error);
        else
            raise(v.adViewDidLoad);
    });
}

bool AdView::show(double x, double y) {
    if (!isLoaded()) return false;
    shown_ = true;
    x_ = x;
    y_ = y;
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
    std::snprintf(pos, sizeof pos, "%g,%g", x_, y_);
    return adnet::BannerOnScreen{network(), unit(), "height 50", pos};
}

NativeAd::NativeAd(std::string placementId) : AdObject(kNetwork, std::move(placementId)) {}

std::shared_ptr<NativeAd> NativeAd::create(std::string placementId) {
    return std::make_shared<NativeAd>(std::move(placementId));
}

void NativeAd::loadAd() {
    auto sb = sandbox();
    if (!sb || disposed()) return;
    const unsigned gen = ++loadGeneration_;
    auto error = sb->loadError(network(), unit());
    deliver<NativeAd>(sb->settings(network(), unit()).latency, [gen, error](NativeAd& n) {
        if (n.loadGeneration_ != gen) return;
        n.loaded_ = !error;
        if (error) {
            raise(n.nativeAdDidFailWithError, *error);
            return;
        }
        n.title_ = "Sandbox Farms";
        n.body_ = "Grow, harvest and trade on the sandbox farm (" + n.unit() + ").";
        n.socialContext_ = "1.2M people play this";
        n.callToAction_ = "Install Now";
        n.sponsored_ = "Sponsored";
        n.adChoicesLink_ = "http://127.0.0.1/adchoices";
        n.icon_ = drawIcon();
        n.cover_ = drawCover();
        raise(n.nativeAdDidLoad);
    });
}

void NativeAd::registerGameObjectForInteraction(ObjectRef mediaView, ObjectRef callToAction,
                                                ObjectRef iconView) {
    if (!isValid()) return;
    mediaView_ = mediaView;
    callToActionView_ = callToAction;
    iconView_ = iconView;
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
    const double dpi = w ? w->device().dpi() : 160.0;
    return pixels * 160.0 / dpi;
}

}  // namespace fw::audience
