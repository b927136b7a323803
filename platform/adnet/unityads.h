#pragma once
// Sandbox client kit of the network keyed "unityad". It preloads by itself: once initialised,
// each placement (the sandbox's unit) becomes ready after its latency, in a later frame, when it
// fills; after a show it is ready again its latency after the ad closed. Two interfaces share the
// world's initialisation: `Monetization` (placements and their content) and `Advertisement`
// (readiness and the banner). Callbacks run on the main thread in a later frame (see sandbox.h)
// and are dropped once the owner given with them is removed. The kit never touches the time
// scale.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/adnet/ad_object.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace fw::unityads {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
std::string_view resultName(ShowResult result);  // "Failed", "Skipped", "Finished".

struct ShowAdCallbacks {
    std::function<void(ShowResult)>
        finishCallback;                   // Complete/Click: Finished; Close/Skip: Skipped.
    std::function<void()> startCallback;  // The frame after the show.
    Ref<Component> owner;                 // When set: dropped once it is removed.
};

// What a placement holds right now. Only a ShowAdPlacementContent can be shown.
class PlacementContent : public adnet::AdObject {
  public:
    virtual bool isShowAd() const { return false; }
    bool isReady() const;  // The placement is still ready.
    explicit PlacementContent(std::string placementId);
};

class ShowAdPlacementContent final : public PlacementContent {
  public:
    bool isShowAd() const override { return true; }
    // Shows the ad; if the placement is no longer ready (no fill meanwhile, or already shown)
    // the finish callback gets Failed in a later frame.
    void show(ShowAdCallbacks callbacks);
    explicit ShowAdPlacementContent(std::string placementId);
};

struct Monetization {
    static bool isSupported();  // The sandbox's switch (default true).
    // Starts the placements preloading; an empty game id initialises nothing (never ready).
    static void initialize(std::string gameId, bool testMode);
    static bool isInitialized();
    static bool isReady(std::string_view placementId);
    // A ShowAdPlacementContent when the placement is ready, else a plain PlacementContent.
    static std::shared_ptr<PlacementContent> getPlacementContent(std::string placementId);
    static void setSupported(bool supported);  // For tests and the harness.
};

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
    Center
};
std::string_view positionName(BannerPosition position);  // "top-left" ... "center".

struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
    Ref<Component> owner;
};
struct BannerOptions {
    std::function<void()> showCallback;  // When it comes on screen.
    std::function<void()> hideCallback;  // When `hide` takes it off.
    Ref<Component> owner;
};

struct Advertisement {
    static void initialize(std::string gameId, bool testMode = false);  // The same as above.
    static bool isInitialized();
    static bool isReady(std::string_view placementId);

    struct Banner {
        static void setPosition(BannerPosition position);  // Default BottomCenter.
        // Loads the banner of `placementId` (answered after its latency; fails uninitialised).
        static void load(std::string placementId, BannerLoadOptions options = {});
        // On screen now if loaded, else once a load started here succeeds.
        static void show(std::string placementId, BannerOptions options = {});
        // Off screen; `destroy` also unloads it.
        static void hide(bool destroy = false);
        static bool isLoaded();
        static bool isShowing();  // On screen.
    };
};

}  // namespace fw::unityads
