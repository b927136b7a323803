/*
 * Finds the live controller, looks up network names in the configured order table, clears or
 * raises the two class-wide events, and registers the controller's state and operations. Callers
 * usually start at live(), which works from the cached instance and falls back to a search. The
 * events are static, so their handlers belong to no single controller and can be raised or cleared
 * without one.
 */
#include "ads/mediation/ads_main_manager_controller.h"

#include <exception>

#include "ads/analytics/paired_event.h"
#include "ads/mediation/mediation_trace.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "startup/config/quorvane_ads.h"

using KzvAdSdk::QuorvaneAds;

// A failed search stores null in instance, so the next call searches again; a hit is cached and
// later calls return it at once. The world is checked first because this can be called when none
// exists.
AdsMainManagerController* AdsMainManagerController::live() {
    if (AdsMainManagerController* c = instance.get()) return c;
    fw::World* world = fw::World::currentOrNull();
    if (!world) return nullptr;
    AdsMainManagerController* found = world->findObjectOfType<AdsMainManagerController>();
    instance = found;
    return found;
}

void AdsMainManagerController::onCreate() {
    // The controller created last wins: a second one replaces the first here without removing it.
    instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void AdsMainManagerController::onStart() {
    is_admobbaner = false;
    is_facebookbaner = false;
    is_unitybanner = false;
    is_nativebanercheck = false;
}

std::string AdsMainManagerController::get_adnetworkname(int mp_id, int order) {
    try {
        // A std::exception from the lookup is turned into an ordinary string and does not reach
        // the caller. Get_Native_Priority therefore returns "no_namefound" for a failed lookup,
        // and its own "" only when something else in its body throws.
        return QuorvaneAds::ni.idnetowrk.adnetworkname(mp_id, order);
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
        return "no_namefound";
    }
}

std::string AdsMainManagerController::Get_Native_Priority(std::string tag) {
    try {
        world().log().info("********************************** tag " + tag);
        // The match is exact and case-sensitive: "Splash" gives list 6, while "splash" falls
        // through to 5. Position 0 then picks the head of that list.
        const int list = tag == "Splash" ? 6 : tag == "Panal" ? 7 : 5;
        std::string result = get_adnetworkname(list, 0);
        world().log().info("**********************************" + result);
        return result;
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
        return "";
    }
}

void AdsMainManagerController::removeall_rewardevent() {
    // Drops the handlers of every subscriber, not just the caller's, so a new handler must be
    // added after this call. A raise already under way still finishes the list it began with.
    videocomplete.clear();
}

void AdsMainManagerController::raise_fullinster_crossbtn_Event() {
    try {
        // A handler that throws ends the raise, so the handlers subscribed after it are not
        // called.
        crossbtn.raise(nullptr);
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

FW_REGISTER(AdsMainManagerController, "AdsMainManagerController") {
    r.staticField("instance", &AdsMainManagerController::instance);
    // The events are registered with an action that empties them rather than by member address, so
    // a reset leaves no handlers subscribed.
    r.classStateReset({"crossbtn"}, [] { AdsMainManagerController::crossbtn.clear(); });
    r.classStateReset({"videocomplete"}, [] { AdsMainManagerController::videocomplete.clear(); });
    r.field("total_AdNetwork", &AdsMainManagerController::total_AdNetwork);
    r.field("count_Network", &AdsMainManagerController::count_Network);
    r.field("max_attempt", &AdsMainManagerController::max_attempt);
    r.field("total_attempt", &AdsMainManagerController::total_attempt);
    // The fallback tries the GIF at 0 and goes straight to the full-screen picture at 1; 2 and
    // above, or a negative value, starts over at 0.
    r.field("lastattempt", &AdsMainManagerController::lastattempt);
    // Carries over between fallback requests until a house ad is shown or the limit is met. With
    // no house ads, each request that starts at the GIF adds 2: 0, 2, 4, and the third reaches 6
    // and returns it to 0. The limit is tested by equality, so keep this below lasttotalattempt.
    r.field("countlastattempt", &AdsMainManagerController::countlastattempt);
    r.field("lasttotalattempt", &AdsMainManagerController::lasttotalattempt);
    // Must stay within 0 to 3; with another value Load_Banner_Ad asks no network and leaves it
    // unchanged. From 0, nothing ready at AdMob gives 1, then nothing ready at Audience Network
    // gives 3, which is AdMob's turn again.
    r.field("ban_attempt", &AdsMainManagerController::ban_attempt);
    r.field("is_admobbaner", &AdsMainManagerController::is_admobbaner);
    // hide_Banner destroys and reloads the Audience Network banner only while this is true.
    r.field("is_facebookbaner", &AdsMainManagerController::is_facebookbaner);
    r.field("is_unitybanner", &AdsMainManagerController::is_unitybanner);
    r.field("is_nativebanercheck", &AdsMainManagerController::is_nativebanercheck);
    r.op("get_adnetworkname", &AdsMainManagerController::get_adnetworkname);
    r.op("Get_Native_Priority", &AdsMainManagerController::Get_Native_Priority);
    r.op("Load_Instertitial_Selection_Ad",
         &AdsMainManagerController::Load_Instertitial_Selection_Ad);
    r.op("Load_Instertitial_GP_Ad", &AdsMainManagerController::Load_Instertitial_GP_Ad);
    r.op("Load_Instertitial", &AdsMainManagerController::Load_Instertitial);
    r.op("Load_Splash_Ad", &AdsMainManagerController::Load_Splash_Ad);
    r.op("show_ADnetworks", &AdsMainManagerController::show_ADnetworks);
    r.op("show_netowrkAdmob", &AdsMainManagerController::show_netowrkAdmob);
    r.op("show_netowrkFB", &AdsMainManagerController::show_netowrkFB);
    r.op("show_netowrkUnityAd", &AdsMainManagerController::show_netowrkUnityAd);
    r.op("Load_BuitinInstertitial_real", &AdsMainManagerController::Load_BuitinInstertitial_real);
    r.op("Load_Banner_Ad", &AdsMainManagerController::Load_Banner_Ad);
    r.op("show_bannerNetworks", &AdsMainManagerController::show_bannerNetworks);
    r.op("show_netowrk_banner_Admob", &AdsMainManagerController::show_netowrk_banner_Admob);
    r.op("show_netowrk_banner_FB", &AdsMainManagerController::show_netowrk_banner_FB);
    r.op("show_netowrk_banner_Unity", &AdsMainManagerController::show_netowrk_banner_Unity);
    r.op("Load_Buitin_Banner", &AdsMainManagerController::Load_Buitin_Banner);
    r.op("hide_Banner", &AdsMainManagerController::hide_Banner);
    r.op("loadReward_VideoAd", &AdsMainManagerController::loadReward_VideoAd);
    r.op("Load_RewardedVideoAd", &AdsMainManagerController::Load_RewardedVideoAd);
    r.op("show_VideoNetworks", &AdsMainManagerController::show_VideoNetworks);
    r.op("show_netowrk_video_Admob", &AdsMainManagerController::show_netowrk_video_Admob);
    r.op("show_netowrk_video_FB", &AdsMainManagerController::show_netowrk_video_FB);
    r.op("show_netowrk_video_UnityAd", &AdsMainManagerController::show_netowrk_video_UnityAd);
    r.op("Load_BuiltinVideo", &AdsMainManagerController::Load_BuiltinVideo);
    r.op("Request_RewardedVideoAd", &AdsMainManagerController::Request_RewardedVideoAd);
    r.op("give_Reward", &AdsMainManagerController::give_Reward);
    r.op("removeall_rewardevent", &AdsMainManagerController::removeall_rewardevent);
    r.op("raise_fullinster_crossbtn_Event",
         &AdsMainManagerController::raise_fullinster_crossbtn_Event);
}
