#pragma once
// Sandbox Audience Network client kit: interstitials, rewarded videos, the 50-unit-high banner
// view and native ads. Create an object with its placement id, bind it to the adapter component
// (the kit delivers callbacks through it: once it is removed they are dropped), set the
// callbacks, load. Callbacks run on the main thread in a later frame (see sandbox.h) and stop
// after `dispose`. The kit never touches the time scale.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/adnet/ad_object.h"
#include "platform/core/handle.h"
#include "platform/image/texture.h"

namespace fw::audience {

class InterstitialAd final : public adnet::AdObject {
  public:
    static std::shared_ptr<InterstitialAd> create(std::string placementId);

    std::function<void()> interstitialAdDidLoad;
    std::function<void(const std::string& error)> interstitialAdDidFailWithError;
    std::function<void()> interstitialAdWillLogImpression;  // The frame after `show`.
    std::function<void()> interstitialAdDidClick;
    std::function<void()> interstitialAdDidClose;
    std::function<void()> interstitialAdActivityDestroyed;  // Never raised by the sandbox.

    void loadAd();
    bool isValid() const { return loaded_ && !disposed(); }  // Loaded and not yet shown.
    bool isLoaded() const { return isValid(); }
    bool show();  // False, and nothing shown, unless valid.
    // No further callbacks; an ad on screen stays up until its time is over.
    void dispose();

    explicit InterstitialAd(std::string placementId);

  private:
};

class RewardedVideoAd final : public adnet::AdObject {
  public:
    static std::shared_ptr<RewardedVideoAd> create(std::string placementId);

    std::function<void()> rewardedVideoAdDidLoad;
    std::function<void(const std::string& error)> rewardedVideoAdDidFailWithError;
    std::function<void()> rewardedVideoAdWillLogImpression;
    std::function<void()> rewardedVideoAdDidClick;
    std::function<void()> rewardedVideoAdComplete;  // Watched to the end: the reward; before close.
    std::function<void()> rewardedVideoAdDidClose;
    std::function<void()> rewardedVideoAdActivityDestroyed;  // Never raised by the sandbox.

    void loadAd();
    bool isValid() const { return loaded_ && !disposed(); }
    bool isLoaded() const { return isValid(); }
    bool show();
    void dispose();

    explicit RewardedVideoAd(std::string placementId);

  private:
};

enum class AdSize { BannerHeight50 };

// A banner view; on screen only between `show` and `hide`/`dispose`, and only once loaded.
class AdView final : public adnet::AdObject, public adnet::BannerSource {
  public:
    static std::shared_ptr<AdView> create(std::string placementId, AdSize size);

    std::function<void()> adViewDidLoad;
    std::function<void(const std::string& error)> adViewDidFailWithError;
    std::function<void()> adViewWillLogImpression;  // The first time it comes on screen.
    std::function<void()> adViewDidClick;

    void loadAd();
    bool isLoaded() const { return loaded_ && !disposed(); }
    // At (x, y) in layout units, origin top-left; false, and nothing shown, unless loaded.
    bool show(double x, double y);
    void hide();
    void dispose();
    void click();  // The player taps it (only while on screen).

    std::optional<adnet::BannerOnScreen> onScreen() const override;

    AdView(std::string placementId, AdSize size);

  private:
    bool shown_ = false;
    bool impressionLogged_ = false;
    double x_ = 0;
    double y_ = 0;
};

// A native ad: texts and pictures for the game's own layout.
class NativeAd final : public adnet::AdObject {
  public:
    static std::shared_ptr<NativeAd> create(std::string placementId);

    std::function<void()> nativeAdDidLoad;
    std::function<void(const std::string& error)> nativeAdDidFailWithError;
    std::function<void()> nativeAdWillLogImpression;  // The frame after registering views.
    std::function<void()> nativeAdDidClick;

    void loadAd();
    bool isValid() const { return loaded_ && !disposed(); }
    bool isLoaded() const { return isValid(); }

    // Valid once loaded; empty (null pictures) before.
    const std::string& title() const { return title_; }  // The advertiser name.
    const std::string& advertiserName() const { return title_; }
    const std::string& body() const { return body_; }
    const std::string& socialContext() const { return socialContext_; }
    const std::string& callToAction() const { return callToAction_; }
    const std::string& sponsoredTranslation() const { return sponsored_; }
    const std::string& adChoicesLinkUrl() const { return adChoicesLink_; }
    std::shared_ptr<const Texture> iconImage() const { return icon_; }    // 128 x 128.
    std::shared_ptr<const Texture> coverImage() const { return cover_; }  // 640 x 360.

    // Makes these objects the ad's clickable area; the impression follows. Ignored unless valid.
    void registerGameObjectForInteraction(ObjectRef mediaView, ObjectRef callToAction,
                                          ObjectRef iconView = {});
    bool registered() const { return registered_; }
    ObjectRef mediaView() const { return mediaView_; }
    ObjectRef callToActionView() const { return callToActionView_; }
    ObjectRef iconView() const { return iconView_; }
    void click();  // The player taps a registered view.
    void dispose();

    explicit NativeAd(std::string placementId);

  private:
    bool registered_ = false;
    std::string title_, body_, socialContext_, callToAction_, sponsored_, adChoicesLink_;
    std::shared_ptr<const Texture> icon_, cover_;
    ObjectRef mediaView_, callToActionView_, iconView_;
};

struct AdUtility {
    // A screen length in pixels as layout units (pixels at 160 dpi) of the current world's
    // device.
    static double convert(double pixels);
};

}  // namespace fw::audience
