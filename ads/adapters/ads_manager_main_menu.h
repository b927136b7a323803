#pragma once
// The AdMob adapter: owns every AdMob ad object of the game (the smart, normal and big banner
// views, one interstitial and the kit's shared rewarded-video object), loads them with the
// store's ad unit identifiers, keeps one "loaded" flag per object for the mediation controller,
// retries a failed interstitial along a chain of identifiers and passes a watched video's reward
// to the controller. It sits on the persistent ad manager object beside the controller.
//
// While the store's `AdmobFill` is off every request, show and hide does nothing, except
// `show_interestitial`, `show_Big_banner` and `hide_Big_banner`. Every operation and kit event
// catches any failure of its body and logs the error "Ads Not Initialized"; the flags keep their
// values then. A missing identifier makes that load fail with the kit's error text.
//
// Sections: class-wide state · instance state · lifecycle · interstitial · rewarded video ·
// banners · kit events.

#include <memory>
#include <string>

#include "platform/adnet/admob.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class AdsManagerMainMenu : public fw::Component {
  public:
    // --- class-wide state ---
    static inline fw::Ref<AdsManagerMainMenu> instance;  // Set when the component wakes.
    static inline std::shared_ptr<fw::admob::BannerView> bannerView;      // The smart banner.
    static inline std::shared_ptr<fw::admob::BannerView> nml_bannerView;  // The normal banner.
    static inline std::shared_ptr<fw::admob::BannerView> big_bannerView;  // Medium rectangle.
    static inline std::shared_ptr<fw::admob::InterstitialAd> InterstitialView;
    static inline std::shared_ptr<fw::admob::RewardBasedVideoAd> rewardBasedVideo;
    // The big banner has been asked for or has loaded.
    static inline bool IsBigBannerShowing = false;

    // The live adapter: `instance`, found again in the loaded scenes when it reads empty; null
    // when there is none.
    static AdsManagerMainMenu* live();
    // Destroys the class-wide ad objects and clears the statics, as at process start (tests).

    // --- instance state ---
    bool checksmartbanner = false;          // The smart banner is loaded.
    bool checknormalbanner = false;         // The normal banner is loaded.
    bool checkbigbanner = false;            // The big banner is loaded.
    bool is_admobban_show = false;          // The normal banner is meant to be on screen.
    bool check_interestitialAdmob = false;  // An interstitial is loaded and not yet shown.
    bool check_VideoAdmob = false;          // A rewarded video is loaded and not yet shown.
    bool check1 = false;                    // Interstitial retry chain: see request_interestitial.
    bool check2 = false;

    // --- lifecycle ---
    void onCreate() override;  // Becomes `instance`; survives scene changes.
    void onStart() override;   // Clears the three queried flags; video, interstitial, banner.

    // --- interstitial ---
    // A fresh chain from the plain identifier (check1 and check2 set), then the load.
    void request_interestitial();
    // Loads unless one is loaded: both flags set → AdmobInterID, check1 only →
    // AdmobInter_HighID, check1 clear → AdmobInter_CustomID.
    void load_interestitial();
    // Shows a loaded interstitial and requests the next at once; else only logs.
    void show_interestitial();

    // --- rewarded video ---
    void request_rewardvideo();  // Loads AdmobVideoID on the shared object unless one is loaded.
    void showrewardvideo();      // Shows the video if the kit reports one loaded.
    bool getisrewardvideoavailable();  // The kit's is-loaded answer.

    // --- banners ---
    void request_normal_banner();  // Standard banner at the AdsUtils edge; shows a loaded one.
    void show_normal_banner();
    void hide_normal_banner();
    void request_smart_banner();  // Smart banner at the AdsUtils edge; shows a loaded one.
    void showsmartbanner();
    void hidebanner();  // Hides the smart banner.
    // Medium rectangle with `bannerKey` at the AdsUtils corner; shows a loaded one.
    void request_Big_banner(std::string bannerKey);
    void show_Big_banner();
    void hide_Big_banner();

    // --- kit events ---
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpening();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoRewarded();

    void HandleNormalBannerLoaded();
    void HandleNormalBannerFailedToLoad(const std::string& message);
    void HandleSmartBannerLoaded();
    void HandleSmartBannerFailedToLoad(const std::string& message);
    void HandleBannerClosed();
    void HandleBannerLeftApplication();

    void HandleBigBannerLoaded();
    void HandleBigBannerFailedToLoad(const std::string& message);
    void HandleBigBannerClosed();
    void HandleBigBannerLeftApplication();

  private:
    void subscribe(fw::admob::BannerView& view, void (AdsManagerMainMenu::*loaded)(),
                   void (AdsManagerMainMenu::*failed)(const std::string&),
                   void (AdsManagerMainMenu::*closed)(),
                   void (AdsManagerMainMenu::*leftApplication)());

    // The shared video object whose events reach this adapter's handlers (subscribed once).
    std::weak_ptr<fw::admob::RewardBasedVideoAd> subscribedVideo_;
};
