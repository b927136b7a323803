#pragma once
// The paired analytics event of the ad subsystem and every name it is sent under.

#include <array>
#include <string>
#include <string_view>

// Sends `eventName` as a Facebook app event with value 1 when the Facebook SDK is initialised,
// and in every case as a Flurry event. Nothing is queued for a Facebook SDK still starting.
void LogPairedEvent(std::string_view eventName);

// Class-wide entry for scenes and the scenario harness: "PairedEvent.LogPairedEvent".
struct PairedEvent {
    static void LogPairedEvent(const std::string& eventName) { ::LogPairedEvent(eventName); }
};

// The names the ad subsystem records through LogPairedEvent.
namespace PairedEventNames {
inline constexpr std::string_view ADShowFacebook = "ADShow Facebook";
inline constexpr std::string_view ADShowAdmob = "ADShow Admob";
inline constexpr std::string_view ADShowUnityAD = "ADShow UnityAD";
inline constexpr std::string_view ADShowNotATALL = "ADShow Not AT ALL";
inline constexpr std::string_view ADShowGif = "ADShow Gif";
inline constexpr std::string_view ADShowFullscreen = "ADShow fullscreen";
inline constexpr std::string_view FirstBanner = "First Banner";
inline constexpr std::string_view ADShowBannerAdmob = "ADShow Banner Admob";
inline constexpr std::string_view ADShowBannerFacebook = "ADShow Banner Facebook";
inline constexpr std::string_view ADShowBannerUnity = "ADShow Banner unity";
inline constexpr std::string_view NotATALLBanner = "NotATALL Banner";
inline constexpr std::string_view FirstRewardVideoCall = "First RewardVideo Call";
inline constexpr std::string_view RewardVideoFacebook = "RewardVideo Facebook";
inline constexpr std::string_view RewardVideoAdmob = "RewardVideo Admob";
inline constexpr std::string_view RewardVideoUnity = "RewardVideo Unity";
inline constexpr std::string_view RewardVideoStartApp = "RewardVideo StartApp";
inline constexpr std::string_view VideoReward = "Video Reward";
inline constexpr std::string_view DirectAdCallingWithoutMopub = "Direct Ad Calling Without Mopub";

inline constexpr std::array<std::string_view, 18> kAdEvents = {
    ADShowFacebook,      ADShowAdmob,       ADShowUnityAD,
    ADShowNotATALL,      ADShowGif,         ADShowFullscreen,
    FirstBanner,         ADShowBannerAdmob, ADShowBannerFacebook,
    ADShowBannerUnity,   NotATALLBanner,    FirstRewardVideoCall,
    RewardVideoFacebook, RewardVideoAdmob,  RewardVideoUnity,
    RewardVideoStartApp, VideoReward,       DirectAdCallingWithoutMopub};

// Paired events sent from the start-up, consent and menu screens.
inline constexpr std::string_view OnlineGameXMLAvailable = "OnlineGame XML Available";
inline constexpr std::string_view ConsentCheck = "Consent Check";
inline constexpr std::string_view MainMenuConsentUnCheck = "Main Menu Consent UnCheck";
inline constexpr std::string_view RateUsMainMenu = "RateUs MainMenu";
}  // namespace PairedEventNames
