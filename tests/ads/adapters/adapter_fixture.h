/*
 * Gives the adapter tests a ready world, the ad manager object with its components, and shorthand
 * for reading the log and the sandbox's screen. The constructor resets class-wide state and then
 * fills in the identifiers; a test sets up sandbox answers, calls makeManager, runs frames so that
 * the components start, and then checks flags, log lines or what is on screen. Identifiers, the
 * fill switch, the controller instance and the reward event are class-wide, so they outlive a
 * world unless restored.
 */
#pragma once
// A world with the persistent ad manager object as the game builds it (the mediation controller,
// AdsUtils, the AdMob, three Audience Network and two unityad components), a store with every
// identifier set and AdMob fill on, and helpers to drive the sandbox networks and read the log.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "ads/adapters/ads_fb_banner_controller.h"
#include "ads/adapters/ads_fb_interstitial_controller.h"
#include "ads/adapters/ads_fb_reward_video_controller.h"
#include "ads/adapters/ads_manager_main_menu.h"
#include "ads/adapters/ads_unity_ads_controller.h"
#include "ads/adapters/ads_utils.h"
#include "ads/adapters/native_panel_link.h"
#include "ads/adapters/unity_banner.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "platform/adnet/sandbox.h"
#include "platform/core/class_state.h"
#include "platform/core/world.h"
#include "startup/config/quorvane_ads.h"

namespace fw::adapters_test {

using adnet::Network;

// Every identifier the adapters read, named after its store field.
inline void setAllIdentifiers() {
    using KzvAdSdk::AdIDs;
    // Each value repeats its field's name, so a unit seen in a log line or on screen tells which
    // field the adapter read.
    AdIDs::AdmobBannerID = "AdmobBannerID";
    AdIDs::AdmobNormalBannerID = "AdmobNormalBannerID";
    AdIDs::AdmobInterID = "AdmobInterID";
    AdIDs::AdmobInter_HighID = "AdmobInter_HighID";
    AdIDs::AdmobInter_CustomID = "AdmobInter_CustomID";
    AdIDs::AdmobVideoID = "AdmobVideoID";
    AdIDs::AdmobBigBannerID = "AdmobBigBannerID";
    AdIDs::FBInterID = "FBInterID";
    AdIDs::FBInter_CustomID = "FBInter_CustomID";
    AdIDs::FBInter_AllID = "FBInter_AllID";
    AdIDs::FBInterExitID = "FBInterExitID";
    AdIDs::FBInterExit_CustomID = "FBInterExit_CustomID";
    AdIDs::FBInterExit_AllID = "FBInterExit_AllID";
    AdIDs::FBInterPanelID = "FBInterPanelID";
    AdIDs::FBInterPanel_CustomID = "FBInterPanel_CustomID";
    AdIDs::FBInterPanel_AllID = "FBInterPanel_AllID";
    AdIDs::FBVideoID = "FBVideoID";
    AdIDs::FBVideoID_Custom = "FBVideoID_Custom";
    AdIDs::FBVideoID_All = "FBVideoID_All";
    AdIDs::FBBannerID = "FBBannerID";
    AdIDs::UnityAdID = "UnityAdID";
}

class AdapterTest : public ::testing::Test {
  protected:
    // Restoring comes first, because it would otherwise undo the identifiers and the switch set
    // after it.
    AdapterTest() {
        fw::restoreClassState();
        setAllIdentifiers();
        KzvAdSdk::QuorvaneAds::AdmobFill = true;
    }
    // The body runs before the members are destroyed, so class-wide state is reset while the world
    // and the counter still exist.
    ~AdapterTest() override { fw::restoreClassState(); }

    adnet::Sandbox& net() { return adnet::sandbox(world); }

    // The ad manager object; its components start in the next frame.
    GameObject& makeManager(bool withUtils = true) {
        GameObject& o = world.createObject("AdManager");
        o.addComponent<AdsMainManagerController>();
        // Left out when withUtils is false; `utils` then stays null and must not be used.
        if (withUtils) utils = &o.addComponent<AdsUtils>();
        admob = &o.addComponent<AdsManagerMainMenu>();
        fbInter = &o.addComponent<AdsFBInterstitialController>();
        fbVideo = &o.addComponent<AdsFB_RewardVideoController>();
        fbBanner = &o.addComponent<AdsFB_BannerController>();
        unity = &o.addComponent<AdsUnityAdsController>();
        unityBanner = &o.addComponent<UnityBanner>();
        manager = &o;
        return o;
    }
    // Needs a controller that has set `instance`; a test that builds its object without one must
    // not call this.
    AdsMainManagerController& ctrl() { return *AdsMainManagerController::instance; }

    // Log lines written since `from`.
    std::vector<std::string> linesFrom(std::size_t from) const {
        // Copies the texts, so the result stays valid while the log grows.
        std::vector<std::string> out;
        const auto& lines = world.log().lines();
        for (std::size_t i = from; i < lines.size(); ++i) out.push_back(lines[i].text);
        return out;
    }
    // The log's length serves as the index of the next line: with 12 lines it returns 12, and
    // linesFrom(12) starts at the thirteenth.
    std::size_t mark() const { return world.log().lines().size(); }
    std::size_t count(const std::string& line, std::size_t from = 0) const {
        std::size_t n = 0;
        const auto& lines = world.log().lines();
        // Compares whole lines, not parts of them; the comparison adds 1 or 0.
        for (std::size_t i = from; i < lines.size(); ++i) n += lines[i].text == line;
        return n;
    }
    // "format@position" of every banner on screen.
    std::vector<std::string> banners() {
        std::vector<std::string> out;
        // A banner that is loaded but hidden does not appear here, which is how tests tell loading
        // from showing.
        for (const auto& b : net().bannersOnScreen()) out.push_back(b.format + "@" + b.position);
        return out;
    }
    std::vector<std::string> fullScreenUnits() {
        std::vector<std::string> out;
        for (const auto& f : net().fullScreenOnScreen()) out.push_back(f.unit);
        return out;
    }

    // Counts videocomplete raises.
    struct RewardCounter {
        int rewards = 0;
        void onReward(const void*, const AdEventArgs&) { ++rewards; }
    };
    void countRewards() {
        // Hooks the fixture's own counter to the class-wide event. Cases that restore class state
        // in a loop register a local counter after the restore instead.
        AdsMainManagerController::videocomplete.add(counter, &RewardCounter::onReward);
    }

    World world;
    RewardCounter counter;
    // These pointers are filled by makeManager and own nothing; after world.destroy the ones to
    // removed objects must not be followed.
    GameObject* manager = nullptr;
    AdsUtils* utils = nullptr;
    AdsManagerMainMenu* admob = nullptr;
    AdsFBInterstitialController* fbInter = nullptr;
    AdsFB_RewardVideoController* fbVideo = nullptr;
    AdsFB_BannerController* fbBanner = nullptr;
    AdsUnityAdsController* unity = nullptr;
    UnityBanner* unityBanner = nullptr;
};

}  // namespace fw::adapters_test
