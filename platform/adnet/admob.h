#pragma once
// Sandbox AdMob client kit: banner views, interstitials and the one rewarded-video object shared
// by the application. Events are std::function slots set by the owner; each runs on the main
// thread in a later frame (see sandbox.h), and is dropped once the object was destroyed or freed
// or its bound owner removed. The kit never touches the time scale.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/adnet/ad_object.h"

namespace fw::admob {

// A request from an empty builder: no targeting.
class AdRequest {
  public:
    class Builder {
      public:
        AdRequest build() const { return AdRequest(); }
    };
};

enum class AdSize {
    Banner,           // Standard 320 x 50.
    SmartBanner,      // Full screen width, 50 high.
    MediumRectangle,  // 300 x 250.
};
enum class AdPosition { Top, Bottom, TopLeft, TopRight };

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// A banner view; once loaded it is on screen unless hidden.
class BannerView final : public adnet::AdObject, public adnet::BannerSource {
  public:
    static std::shared_ptr<BannerView> create(std::string adUnitId, AdSize size,
                                              AdPosition position, Ref<Component> owner = {});

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;  // The player tapped the banner (`click`).
    std::function<void()> onAdClosed;   // The player came back from the tapped banner.
    std::function<void()> onAdLeavingApplication;

    void loadAd(const AdRequest& request);  // Answered after the unit's latency.
    void show();                            // On screen now if loaded, else once it loads.
    void hide();                            // Off screen; stays loaded.
    void destroy();                         // Off screen for good; no further events.
    void click();                           // The player taps it: opening, leaving, closed.

    bool isLoaded() const { return loaded_; }
    bool isHidden() const { return hidden_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    std::optional<adnet::BannerOnScreen> onScreen() const override;

    BannerView(std::string adUnitId, AdSize size, AdPosition position, Ref<Component> owner);

  private:
    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
};

class InterstitialAd final : public adnet::AdObject {
  public:
    static std::shared_ptr<InterstitialAd> create(std::string adUnitId, Ref<Component> owner = {});

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

    void loadAd(const AdRequest& request);
    bool isLoaded() const { return loaded_ && !disposed(); }
    // Shows a loaded ad (it is then no longer loaded); without one, nothing happens.
    void show();
    // No further events; an ad on screen stays up until its time is over.
    void destroy();

    InterstitialAd(std::string adUnitId, Ref<Component> owner);

  private:
};

// The rewarded-video object shared by the application (one per world).
class RewardBasedVideoAd final : public adnet::AdObject {
  public:
    static std::shared_ptr<RewardBasedVideoAd> instance();  // Of the current world.

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdStarted;
    std::function<void()> onAdClosed;
    std::function<void(const Reward& reward)> onAdRewarded;  // Before closed.
    std::function<void()> onAdLeavingApplication;

    // Loads a video of `adUnitId`; a later load replaces the one in flight.
    void loadAd(const AdRequest& request, std::string adUnitId);
    bool isLoaded() const { return loaded_; }
    void show();  // Shows a loaded video (then no longer loaded); without one, nothing happens.

    RewardBasedVideoAd();

  private:
};

std::string_view sizeName(AdSize size);              // "standard", "smart", "medium rectangle".
std::string_view positionName(AdPosition position);  // "top", "bottom", "top-left", "top-right".

}  // namespace fw::admob
