// The shipped network tables: the networks the controller asks per ad format. Keys without an
// entry ("chartboost", "ironsource", "applovin", "startapp", "unity") count as nothing ready.

#include <array>
#include <utility>

#include "ads/analytics/paired_event.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "ads/mediation/network_adapters.h"
#include "ads/mediation/network_table.h"

namespace mediation {
namespace {

using C = AdsMainManagerController;
namespace E = PairedEventNames;

// The slots give fb, unityad, admob for SELECTION and GP, and fb, empty, unityad for EXIT. unityad
// has no `request`, so it is merely asked, and it keeps the default clear rule, so its show leaves
// earlier failures counted. Adapters are looked up inside the lambdas, at call time. Designated
// initializers must follow the field order of NetworkEntry.
constexpr NetworkEntry kInterstitials[] = {
    {.key = "fb",
     .calledLine = "facebook Func Called . . . . .",
     .ready = [](C&) { return fbInterstitial().isLoaded; },
     .request = [](C&) { restartChain(fbInterstitial()); },
     .notReady = "not ready, restarted",
     .show = [](C&) { fbInterstitial().ShowInterstitial(); },
     .event = E::ADShowFacebook,
     .slot = 0,
     .exitSlot = 0,
     .clear = RotationClear::AfterShow},
    {.key = "admob",
     .calledLine = "Admob Func Called . . . . .",
     .ready = [](C&) { return admob().check_interestitialAdmob; },
     .request = [](C&) { admob().request_interestitial(); },
     .notReady = "not ready, requested",
     .show = [](C&) { admob().show_interestitial(); },
     .event = E::ADShowAdmob,
     .slot = 2,
     .clear = RotationClear::BeforeShow},
    {.key = "unityad",
     .calledLine = "unity Func Called . . . . .",
     .ready = [](C&) { return unityAds().is_unityadready(); },
     .show = [](C&) { unityAds().show_interestAd(); },
     .event = E::ADShowUnityAD,
     .slot = 1,
     .exitSlot = 2},
};

// The banner flags are the controller's (the adapters set them from their load callbacks); the
// adapter is still looked up first, so a missing one fails the attempt.
constexpr NetworkEntry kBanners[] = {
    {.key = "admob",
     .selectedLine = "show admob network",
     .calledLine = "admob banner called",
     .ready = [](C& c) { return (void)admob(), c.is_admobbaner; },
     .request = [](C&) { admob().request_normal_banner(); },
     .notReady = "not ready, requested",
     .show = [](C&) { admob().show_normal_banner(); },
     .event = E::ADShowBannerAdmob},
    {.key = "fb",
     .calledLine = "fb banner called",
     .ready = [](C& c) { return (void)fbBanner(), c.is_facebookbaner; },
     .request = [](C&) { fbBanner().loadbanner(); },
     .notReady = "not ready, loading",
     .show = [](C&) { fbBanner().showBanner(); },
     .event = E::ADShowBannerFacebook},
    {.key = "unityad",
     .byOrderKey = false,
     .calledLine = "unity banner",
     .ready = [](C& c) { return (void)unityBanner(), c.is_unitybanner; },
     .request = [](C&) { unityBanner().LoadBanner(); },
     .notReady = "not ready, loading",
     .show = [](C&) { unityBanner().ShowUnityBanner(); },
     .event = E::ADShowBannerUnity},
};

// The order of entries here sets no priority; the order list or showPriorityVideo decides who is
// asked first. These entries have no log lines, and unityad again has nothing to start when it
// isn't ready.
constexpr NetworkEntry kRewardedVideos[] = {
    {.key = "admob",
     .ready = [](C&) { return admob().check_VideoAdmob; },
     .request = [](C&) { admob().request_rewardvideo(); },
     .notReady = "not ready, requested",
     .show = [](C&) { admob().showrewardvideo(); },
     .event = E::RewardVideoAdmob},
    {.key = "fb",
     .ready = [](C&) { return fbVideo().isLoaded; },
     .request = [](C&) { restartChain(fbVideo()); },
     .notReady = "not ready, restarted",
     .show = [](C&) { fbVideo().ShowRewardedVideo(); },
     .event = E::RewardVideoFacebook},
    {.key = "unityad",
     .ready = [](C&) { return unityAds().is_unityrewardvideo_Available(); },
     .show =
         [](C&) {
             AdsUnityAdsController& unity = unityAds();
             // Starts a routine on the adapter instead of calling a show method directly, so ask()
             // reports true once the routine is started.
             unity.startRoutine(unity.WaitForAd(), "WaitForAd");
         },
     .event = E::RewardVideoUnity},
};

// The position must match the value of AdFormat, since index() casts the enumerator: RewardedVideo
// is 2 and picks the third table. A new format needs an entry here and one in `current`, at the
// same place.
constexpr std::array<NetworkTable, 3> kShipped = {{
    {"Direct", kInterstitials},
    {"Banner", kBanners},
    {"RewardVideo", kRewardedVideos},
}};

// Look-ups go through these pointers, so an override swaps one pointer and leaves the shipped
// tables untouched.
std::array<const NetworkTable*, 3> current = {&kShipped[0], &kShipped[1], &kShipped[2]};

std::size_t index(AdFormat format) {
    return static_cast<std::size_t>(format);
}

}  // namespace

// Read afresh on each look-up, so an override takes effect at once. The reference must not outlive
// the override that supplied it.
const NetworkTable& networkTable(AdFormat format) {
    return *current[index(format)];
}

// Ignores overrides, so a test can copy the shipped entries and append its own even while another
// table is in force.
std::span<const NetworkEntry> shippedNetworks(AdFormat format) {
    return kShipped[index(format)].networks;
}

// `table_` holds a span over `networks_`, so `networks_` must be declared, and thus initialized,
// before it. The placement comes from the table being replaced, so traces keep their usual name.
NetworkTableOverride::NetworkTableOverride(AdFormat format, std::vector<NetworkEntry> networks)
    : format_(format),
      networks_(std::move(networks)),
      previous_(current[index(format)]),
      table_{previous_->placement, networks_} {
    // The address of a member is stored here, which is why the class can't be copied.
    current[index(format_)] = &table_;
}

NetworkTableOverride::~NetworkTableOverride() {
    // Overrides of one format must end in reverse order. If B was made after A, B puts A's table
    // back and A then restores the shipped one; the other way round, `current` would be left
    // pointing into a destroyed object.
    current[index(format_)] = previous_;
}

}  // namespace mediation
