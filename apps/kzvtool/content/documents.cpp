/*
 * Builds three sample XML documents, each a single element whose attributes carry identifiers,
 * switches, ad orders and promotion links. Every document starts an empty attribute list, lets the
 * helpers append to it in turn and hands it to render, which writes the attributes in that order.
 * Nothing merges equal names, so helpers used together must not add the same one. The package
 * icons are the case to watch: letters A to E and F to J come from different places, and both must
 * use the same order of games.
 */
#include "apps/kzvtool/content/documents.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace kzv {

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Both the written NativePopupCount and the number of title and package pairs come from this, so
// they cannot disagree.
constexpr int kPopupGames = 3;

void add(Attributes& a, std::string name, std::string value) {
    a.emplace_back(std::move(name), std::move(value));
}

// Values go in as plain text and pugixml escapes characters such as '&' and '<' on saving, so
// callers must not escape them. A repeated name would yield a repeated attribute, which is not
// well-formed XML.
std::string render(const Attributes& attributes) {
    pugi::xml_document doc;
    auto ids = doc.append_child("KzvAdSdk").append_child("IDs");
    for (const auto& [name, value] : attributes)
        ids.append_attribute(name.c_str()).set_value(value.c_str());
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    // Treating the stream as an rvalue lets str() hand over its buffer instead of copying it.
    return std::move(out).str();
}

// The identifier block. `global` adds the attributes only a global document reads and gives
// the server's values where they differ from the shipped ones.
void identifiers(Attributes& a, bool global) {
    // Placements of one network share a prefix and differ in the number after it, so a value seen
    // elsewhere can be traced back to one attribute. A new placement needs an unused number to
    // keep that true.
    const std::string admob = "ca-app-pub-4711000000000001/";
    const std::string fb = "471100000000001_";
    add(a, "IronSource", "fw-sample-ironsource");
    add(a, "AppLovin", "fw-sample-applovin");
    add(a, "AdmobBanner", admob + "1000000001");
    add(a, "AdmobBigBanner", admob + "1000000002");
    add(a, "AdmobPanalBigBanner", admob + "1000000003");
    add(a, "AdmobLoadingBigBanner", admob + "1000000004");
    add(a, "AdmobNormalBanner", admob + "1000000005");
    add(a, "AdmobInter", admob + "1000000006");
    add(a, "LeadboltAppTrackerID", "lbeadpbtoapl");
    add(a, "HeyZapPublisherKey", "fw-sample-heyzap");
    add(a, "FlurryID", "FWSAMPLEFLURRYKEY0001");
    add(a, "GoogleAnalyticsID", "UA-47110000-1");
    add(a, "UnityAdID", "4711001");
    add(a, "StartApp", "247110001");
    add(a, "FBAnalyticID", "471100000000001");
    add(a, "FBNativeID", fb + "2000000001");
    add(a, "FBInterestialID", fb + "2000000002");
    add(a, "FBBannerID", fb + "2000000003");
    add(a, "ADmobnative", admob + "1000000007");
    add(a, "AdmobVideo", admob + "1000000008");
    add(a, "CBAppID", "fw-sample-chartboost-app");
    add(a, "CBSignatureID", "fw-sample-chartboost-signature");
    add(a, "FBVideoID", fb + "2000000004");
    add(a, "FBVideoID_AllID", fb + "2000000005");
    add(a, "FBVideoID_CustomID", fb + "2000000006");
    add(a, "FBNativeLoadingID", fb + "2000000007");
    add(a, "FBNativeExitID", fb + "2000000008");
    add(a, "FBNativeFailID", fb + "2000000009");
    add(a, "FBNativePauseID", fb + "2000000010");
    add(a, "FBNativeSuccessID", fb + "2000000011");
    add(a, "FBNativeFullScreenID", fb + "2000000012");
    // The "_All" and "_Custom" variants are left to fall back on the plain placements, except
    // two that show the alternative form.
    add(a, "FBNative_AllID", fb + "2000000013");
    add(a, "FBInterestial_ExitID", fb + "2000000014");
    add(a, "AdmobInter_High", admob + "1000000009");

    for (const char* on : {"FBLoadingFill", "FBPanelFill", "FBSplashFill"}) add(a, on, "true");
    add(a, "AD_RoundRobin", "false");
    add(a, "AD_BigBanner", "false");
    add(a, "AD_BigBannerSplash", "true");
    add(a, "AD_BigBannerLoading", "true");
    add(a, "AD_BigBannerPanel", "true");
    add(a, "AD_BannerRoundRobin", "false");
    add(a, "AD_DailyReward", "true");
    add(a, "AD_FullScreenHome", "true");
    add(a, "AD_WelComeReward", "true");
    add(a, "DisableStartApp", "false");
    // Together with AD_NativePopup and adDelay below, this is left out of the shipped document
    // altogether, not written with a default.
    if (global) add(a, "LocalNativePopup", "false");
    add(a, "NativeTitle", "New Game Available");
    add(a, "NativeBodyText", "Another farm is waiting for you. Do you want to download it ?");
    if (global) {
        add(a, "AD_NativePopup", "true");
        add(a, "adDelay", "1");
    }
    add(a, "AD_VideoRoundRobin", "false");
    add(a, "RatePanelMainD", "true");
    for (const char* on :
         {"FBLevelFill", "FBPauseFill", "FBSucessFill", "FBFailFill", "FBExitFill"})
        add(a, on, "true");
    add(a, "FBClickFill", "false");
    add(a, "FBClickFillAdjust", "0");
    add(a, "FBClickFillAdjustPanal", "0");
    add(a, "FBClickFillAdjustLoading", "0");
    // This order and the next are the only values in the block that depend on `global`; the other
    // differences are attributes present or absent. The shipped document puts admob first here and
    // fb first in the next, and the global one swaps both.
    add(a, "SelectionAdOrder", global ? "fb,admob,unityad" : "admob,fb,unityad");
    add(a, "GpAdOrder", global ? "admob,fb,unityad,chartboost" : "fb,admob,unityad");
    add(a, "ExitAdOrder", "fb,unityad");
    add(a, "BannerAdOrder", "admob,fb");
    add(a, "RewardVideoAdOrder", "admob,unityad,fb");
    add(a, "NativeAdOrderLoading", "fb,admob");
    add(a, "NativeAdOrder", "fb,admob");
    add(a, "NativeAdOrderPanal", "fb,admob");
    add(a, "SplashAdOrder", "startapp,fb,admob");
    add(a, "FBClickLoadingFill", "false");
    add(a, "FBClickPanelFill", "false");
    add(a, "FBDelayFill", "true");
    add(a, "FBDelayLoadingFill", "true");
    add(a, "FBDelayPanelFill", "true");
    add(a, "FB_BtnInterActableFill", "true");
    add(a, "OverrideFlag", "false");
    add(a, "ADMobFill", "true");
}

// Names the icons PackageA, PackageB and so on, in the list's own order. The index is not checked,
// so `count` must not exceed the number of promotions.
void packages(Attributes& a, const SampleSite& site, int count) {
    const auto& promos = samplePromotions();
    for (int i = 0; i < count; ++i)
        add(a, std::string("Package") + char('A' + i), site.url(SampleSite::iconPath(promos[i])));
}

// The promotion block: popup list, all ten icons, GIFs and full-screen pictures. The account
// document promotes the games in a different order from the global one.
void promotions(Attributes& a, const SampleSite& site, bool rotate) {
    // A copy, because the rotation below rearranges the list in place. The loops index up to 9, so
    // the list must hold at least ten entries.
    std::vector<Promotion> promos = samplePromotions();
    // Moves the fourth promotion to the front. With ten entries the order becomes 3 to 9, then 0,
    // 1, 2.
    if (rotate) std::rotate(promos.begin(), promos.begin() + 3, promos.end());
    add(a, "NativePopupCount", std::to_string(kPopupGames));
    for (int i = 0; i < kPopupGames; ++i) {
        add(a, "NativeGameName" + std::to_string(i), promos[i].title);
        add(a, "NativeURL" + std::to_string(i), promos[i].package);
    }
    // Starts at PackageF because the calling document adds A to E itself. Starting lower would
    // write those names twice.
    for (int i = 5; i < 10; ++i)
        add(a, std::string("Package") + char('A' + i), site.url(SampleSite::iconPath(promos[i])));
    for (int i = 0; i < 10; ++i) {
        // The first GIF has no letter, so the rest lag one behind: the game at index 1 is PackageB
        // and FullInsterUR_B but GICONUR_A, and index 9 ends at GICONUR_I.
        std::string name = i == 0 ? "GICONUR" : std::string("GICONUR_") + char('A' + i - 1);
        add(a, name, site.url(SampleSite::gifPath(promos[i])));
    }
    for (int i = 0; i < 10; ++i)
        add(a, std::string("FullInsterUR_") + char('A' + i),
            site.url(SampleSite::fullScreenPath(promos[i])));
}

// Gives the reader the locations of the global and account documents. The local and global
// documents carry these links; the account document does not.
void addresses(Attributes& a, const SampleSite& site) {
    add(a, "DN", "Fieldwork Games");
    add(a, "UR", site.url(site.globalPath()));
    add(a, "AUR", site.url(site.accountPath()));
}

}  // namespace

// The shipped document has five package icons but no popup list, GIFs or full-screen pictures,
// since promotions is not called for it.
std::string localDocument(const SampleSite& site) {
    Attributes a;
    identifiers(a, false);
    add(a, "BackFillEnabled", "true");
    packages(a, site, 5);
    addresses(a, site);
    return render(a);
}

std::string accountDocument(const SampleSite& site) {
    Attributes a;
    add(a, "BackFillEnabled", "True");
    std::vector<Promotion> order = samplePromotions();
    // Must be the same rotation that promotions applies when `rotate` is true. With ten games, A
    // to E take entries 3 to 7 here and F to J take 8, 9, 0, 1, 2 there; a different shift would
    // repeat some games and drop others.
    std::rotate(order.begin(), order.begin() + 3, order.end());
    for (int i = 0; i < 5; ++i)
        add(a, std::string("Package") + char('A' + i), site.url(SampleSite::iconPath(order[i])));
    promotions(a, site, true);
    return render(a);
}

std::string globalDocument(const SampleSite& site) {
    Attributes a;
    identifiers(a, true);
    add(a, "BackFillEnabled", "true");
    // The count has to match the index at which promotions starts its package loop. Both calls use
    // the unrotated order, so the ten letters cover the first ten games once each.
    packages(a, site, 5);
    promotions(a, site, false);
    addresses(a, site);
    return render(a);
}

}  // namespace kzv
