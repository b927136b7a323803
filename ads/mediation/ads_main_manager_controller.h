#pragma once
// The ad mediation controller: every interstitial, banner and rewarded-video request of the game
// comes here. It walks the placement's configured network order (order mode) or steps through a
// fixed rotation (rotation mode), asks the AdMob, Audience Network and "unityad" adapters in turn
// whether they have an ad ready, shows the first ready one and, when none serves, falls back to
// the publisher's house ads in the additive GIF scene (build index 2) or full-screen scene
// (build index 3). It also hands out video rewards through `videocomplete` and relays the closing
// of a house ad through `crossbtn`. Every request leaves a record in the mediation trace. What
// it knows of each network per ad format is one entry of network_table.h; the per-network
// operations below are thin wrappers over the one step that asks an entry.
//
// Every operation catches any failure of its own body (a missing adapter, for one), logs the
// error "Ads Not Initialized" and returns its empty value: false, "no_namefound" or "".
//
// Sections: class-wide state · instance state · order table · interstitials · banners ·
// rewarded videos · events.

#include <cstdint>
#include <string>

#include "ads/mediation/ad_event.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class AdsMainManagerController : public fw::Component {
  public:
    // Interstitial placement kind; its value is the placement's order list.
    enum class AdType : std::int32_t { SELECTION = 0, GP = 1, EXIT = 2 };

    // --- class-wide state ---
    static inline fw::Ref<AdsMainManagerController> instance;  // Set when the component wakes.
    static inline fw::AdEvent crossbtn;       // A house interstitial or GIF scene was closed.
    static inline fw::AdEvent videocomplete;  // Once for every reward a video earned.

    // The live controller: `instance`, found again in the loaded scenes when it reads empty;
    // null when there is none.
    static AdsMainManagerController* live();

    // --- instance state ---
    std::int32_t total_AdNetwork = 6;   // Slots of the interstitial rotation.
    std::int32_t count_Network = 0;     // Rotation counter; slot = count_Network % total_AdNetwork.
    std::int32_t max_attempt = 0;       // Failed rotation attempts since the last show or fallback.
    std::int32_t total_attempt = 12;    // Failed attempts that send the rotation to the fallback.
    std::int32_t lastattempt = 0;       // Built-in fallback state: which house ad is tried next.
    std::int32_t countlastattempt = 0;  // Built-in fallback tries within the current request.
    std::int32_t lasttotalattempt = 6;  // Limit of countlastattempt.
    std::int32_t ban_attempt = 0;       // Banner rotation state.
    bool is_admobbaner = false;         // An AdMob normal banner is loaded (AdMob adapter).
    bool is_facebookbaner = false;      // An Audience Network banner is loaded (its adapter).
    bool is_unitybanner = false;        // A "unityad" banner is showing (UnityBanner).
    bool is_nativebanercheck = false;   // The native ad panel is on screen.

    void onCreate() override;  // Becomes `instance`; survives scene changes.
    void onStart() override;   // Clears the five banner flags.

    // --- order table ---
    // Key of the first order entry with this placement list and position; "no_namefound".
    std::string get_adnetworkname(int mp_id, int order);
    // First key of native order list 5 ("Loading" and any other tag), 6 ("Splash"), 7 ("Panal").
    std::string Get_Native_Priority(std::string tag);

    // --- interstitials ---
    void Load_Instertitial_Selection_Ad();  // One SELECTION interstitial (order list 0).
    void Load_Instertitial_GP_Ad();         // One GP interstitial (order list 1).
    void Load_Instertitial();               // One EXIT interstitial (order list 2).
    void Load_Splash_Ad();  // The start-up interstitial: list 8, no fallback; caller guards.
    bool show_ADnetworks(std::string adnetwork_Name);  // True when that network shows an ad.
    bool show_netowrkAdmob();
    bool show_netowrkFB();
    bool show_netowrkUnityAd();
    void Load_BuitinInstertitial_real();  // The house-ad fallback.

    // --- banners ---
    void Load_Banner_Ad();  // Shows a standard banner unless one is on screen.
    bool show_bannerNetworks(std::string adnetwork_Name);
    bool show_netowrk_banner_Admob();
    bool show_netowrk_banner_FB();
    bool show_netowrk_banner_Unity();
    void Load_Buitin_Banner();  // The banner fallback: records, shows nothing.
    void hide_Banner();         // Hides every standard banner; a fresh Audience one loads.

    // --- rewarded videos ---
    void loadReward_VideoAd();    // Shows one rewarded video (the screens' entry).
    void Load_RewardedVideoAd();  // The same with a fixed priority; for buttons.
    bool show_VideoNetworks(std::string adnetwork_Name);
    bool show_netowrk_video_Admob();
    bool show_netowrk_video_FB();
    bool show_netowrk_video_UnityAd();
    void Load_BuiltinVideo();        // The video fallback: records, shows and pays nothing.
    void Request_RewardedVideoAd();  // Makes sure some network is preparing a video.
    void give_Reward();              // An adapter's video was watched: raises videocomplete once.
    void removeall_rewardevent();    // Drops every videocomplete handler.

    // --- events ---
    void raise_fullinster_crossbtn_Event();  // Raises crossbtn with no sender.

    // Back to the start-of-process class-wide state: no instance, no handlers (tests).

  private:
    void requestInterstitial(AdType type);
    bool orderWalk(int mp_id, int passes);  // True when a network showed an ad.
    void rotationRequest(AdType type);
};
