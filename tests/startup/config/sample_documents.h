/*
 * Builds configuration documents in memory and renders them as XML text, so that a test can change
 * one attribute without touching a file. A Document keeps name and value pairs in insertion order;
 * its changing calls return the document itself and so can be chained, and rendering escapes the
 * values and wraps the single element in a root. The builders layer on each other: the full
 * document starts from the minimal one and adds or overwrites, while the account document starts
 * empty. Each builder returns a fresh value, so changes made in one test don't reach another.
 */
#pragma once
// Configuration documents for tests and benchmarks, built as ordered attribute lists.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw::test {

// Names stay unique as long as changes go through set. The list is public, and a name pushed onto
// it twice would be written twice, which XML doesn't allow within one element.
struct Document {
    std::vector<std::pair<std::string, std::string>> attributes;

    Document& set(std::string name, std::string value) {
        // A name that is already there is overwritten where it stands and keeps its position; a
        // new name goes to the end. The comma expression assigns first and then returns the
        // document.
        for (auto& [n, v] : attributes)
            if (n == name) return v = std::move(value), *this;
        attributes.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    Document& erase(std::string_view name) {
        std::erase_if(attributes, [&](const auto& a) { return a.first == name; });
        return *this;
    }
    bool has(std::string_view name) const {
        for (const auto& a : attributes)
            if (a.first == name) return true;
        return false;
    }
    // The "IDs" element alone.
    std::string element() const {
        std::string s = "  <IDs";
        for (const auto& [n, v] : attributes) {
            s += "\n    " + n + "=\"";
            // An ampersand, a less-than sign or a double quote would break the quoted value, so
            // each becomes an entity. Working byte by byte leaves UTF-8 text intact, because its
            // multi-byte sequences contain no ASCII bytes. Names are written as given and must
            // already be valid in XML.
            for (char c : v) {
                if (c == '&')
                    s += "&amp;";
                else if (c == '<')
                    s += "&lt;";
                else if (c == '"')
                    s += "&quot;";
                else
                    s += c;
            }
            s += "\"";
        }
        return s + " />\n";
    }
    // The text is rendered anew at each call, so later changes show only in text taken after them.
    std::string xml() const {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Ads>\n" + element() + "</Ads>\n";
    }
};

// The letter ends the file name, so 'A' gives com.promo.gameA.png and each letter has its own
// address.
inline std::string packageUrl(char letter) {
    return std::string("http://127.0.0.1:8765/icons/com.promo.game") + letter + ".png";
}

// A local document with the required attributes, the fallback targets and nothing else.
inline Document minimalLocal() {
    Document d;
    d.set("AdmobBanner", "ca-app-pub-1111111111111111/1111111111")
        .set("AdmobInter", "ca-app-pub-1111111111111111/2222222222")
        .set("LeadboltAppTrackerID", "abcdefgh")
        .set("HeyZapPublisherKey", "heyzap-key")
        .set("FlurryID", "FLURRY0KEY")
        .set("GoogleAnalyticsID", "UA-1-1")
        .set("UnityAdID", "3000001")
        .set("StartApp", "205000001")
        .set("FBAnalyticID", "100000000000001")
        .set("FBNativeID", "1000_2001")
        .set("FBInterestialID", "1000_2002")
        .set("FBBannerID", "1000_2003")
        .set("ADmobnative", "ca-app-pub-1111111111111111/3333333333")
        .set("FBNativeLoadingID", "1000_2004")
        .set("FBNativeExitID", "1000_2005")
        .set("FBNativeFailID", "1000_2006")
        .set("FBNativePauseID", "1000_2007")
        .set("FBNativeSuccessID", "1000_2008")
        .set("ADMobFill", "true")
        .set("BackFillEnabled", "false");
    // Only A to E are set here; fullGlobal adds F to J on top.
    for (char c = 'A'; c <= 'E'; ++c) d.set(std::string("Package") + c, packageUrl(c));
    d.set("DN", "Fieldwork Studio").set("UR", "http://127.0.0.1:8765/global.xml");
    d.set("AUR", "http://127.0.0.1:8765/account.xml");
    return d;
}

// The account document: the house-ad switch and the promotion block.
inline Document account(std::string backFill) {
    Document d;
    // The switch is passed as text, so the caller also chooses its spelling, such as true or True.
    d.set("BackFillEnabled", std::move(backFill));
    for (char c = 'A'; c <= 'J'; ++c) d.set(std::string("Package") + c, packageUrl(c));
    return d;
}

// A global document with every attribute the walk reads set to a non-default value.
inline Document fullGlobal() {
    // Starting from the local document brings in the required attributes; a set below with the
    // same name replaces the local value in place.
    Document d = minimalLocal();
    d.set("IronSource", "iron-app-key").set("AppLovin", "applovin-sdk-key");
    d.set("AdmobBigBanner", "ca-app-pub-1111111111111111/4444444444");
    d.set("AdmobPanalBigBanner", "ca-app-pub-1111111111111111/5555555555");
    d.set("AdmobLoadingBigBanner", "ca-app-pub-1111111111111111/6666666666");
    d.set("AdmobNormalBanner", "ca-app-pub-1111111111111111/7777777777");
    d.set("AdmobVideo", "ca-app-pub-1111111111111111/8888888888");
    d.set("CBAppID", "cb-app").set("CBSignatureID", "cb-signature");
    d.set("FBVideoID", "1000_3001").set("FBVideoID_AllID", "1000_3002");
    d.set("FBVideoID_CustomID", "1000_3003").set("FBNativeFullScreenID", "1000_3004");
    const char* natives[] = {"FBNative_AllID",
                             "FBNative_Loading_AllID",
                             "FBNative_Exit_AllID",
                             "FBNative_Fail_AllID",
                             "FBNative_Pause_AllID",
                             "FBNative_Success_AllID",
                             "FBNative_CustomID",
                             "FBNative_Loading_CustomID",
                             "FBNative_Exit_CustomID",
                             "FBNative_Fail_CustomID",
                             "FBNative_Pause_CustomID",
                             "FBNative_Success_CustomID",
                             "FBInterestial_CustomID",
                             "FBInterestial_AllID",
                             "FBInterestial_ExitID",
                             "FBInterestial_Exit_AllID",
                             "FBInterestial_Exit_CustomID",
                             "FBInterestial_PanelID",
                             "FBInterestial_Panel_AllID",
                             "FBInterestial_Panel_CustomID"};
    // The counter gives each of the twenty names its own value, from 1000_4001 for FBNative_AllID
    // to 1000_4020 for FBInterestial_Panel_CustomID, so a value stored under the wrong name can be
    // noticed.
    int n = 4001;
    for (const char* a : natives) d.set(a, "1000_" + std::to_string(n++));
    d.set("AdmobInter_Custom", "ca-app-pub-1111111111111111/9999999991");
    d.set("AdmobInter_High", "ca-app-pub-1111111111111111/9999999992");
    // These flags are spelled True, while LocalNativePopup and ADMobFill use true, so one document
    // carries both spellings.
    for (const char* f :
         {"FBLoadingFill",    "FBPanelFill",         "FBSplashFill",   "AD_RoundRobin",
          "AD_BigBanner",     "AD_BannerRoundRobin", "AD_DailyReward", "AD_FullScreenHome",
          "AD_WelComeReward", "DisableStartApp",     "AD_NativePopup", "AD_VideoRoundRobin",
          "RatePanelMainD",   "FBLevelFill",         "FBPauseFill",    "FBSucessFill",
          "FBFailFill",       "FBExitFill",          "FBClickFill",    "FBClickLoadingFill",
          "FBClickPanelFill", "OverrideFlag"})
        d.set(f, "True");
    // The store test expects three big-banner flags to be on at the start; for a flag like that,
    // only false can show that the document was read.
    for (const char* f :
         {"AD_BigBannerSplash", "AD_BigBannerLoading", "AD_BigBannerPanel", "FBDelayFill",
          "FBDelayLoadingFill", "FBDelayPanelFill", "FB_BtnInterActableFill"})
        d.set(f, "false");
    d.set("LocalNativePopup", "true").set("NativePopupCount", "3");
    // The count and the suffixes have to agree: a NativePopupCount of 3 goes with suffixes 0, 1
    // and 2, so the last pair is NativeGameName2 and NativeURL2.
    for (int i = 0; i < 3; ++i) {
        d.set("NativeGameName" + std::to_string(i), "Promo Game " + std::to_string(i));
        d.set("NativeURL" + std::to_string(i), "com.promo.popup" + std::to_string(i));
    }
    d.set("NativeTitle", "Try our new farm").set("NativeBodyText", "A new game is out. Get it?");
    d.set("adDelay", "2.5");
    d.set("FBClickFillAdjust", "30").set("FBClickFillAdjustPanal", "20");
    d.set("FBClickFillAdjustLoading", "10");
    d.set("SelectionAdOrder", "admob,fb").set("GpAdOrder", "fb,admob,unityad");
    d.set("ExitAdOrder", "unityad,fb").set("BannerAdOrder", "fb,admob");
    d.set("RewardVideoAdOrder", "unityad,admob,fb").set("NativeAdOrderLoading", "admob,fb");
    d.set("NativeAdOrder", "fb").set("NativeAdOrderPanal", "admob");
    d.set("SplashAdOrder", "fb,startapp");
    // Replaces the false that minimalLocal put there, without adding a second attribute.
    d.set("BackFillEnabled", "True");
    for (char c = 'F'; c <= 'J'; ++c) d.set(std::string("Package") + c, packageUrl(c));
    d.set("GICONUR", "http://127.0.0.1:8765/gifs/com.promo.gameA.gif");
    // One name without a suffix and nine lettered ones, A to I, make ten, as many as the packages.
    // FullInsterUR has no unsuffixed name and therefore runs to J.
    for (char c = 'A'; c <= 'I'; ++c)
        d.set(std::string("GICONUR_") + c,
              std::string("http://127.0.0.1:8765/gifs/com.promo.gif") + c + ".gif");
    for (char c = 'A'; c <= 'J'; ++c)
        d.set(std::string("FullInsterUR_") + c,
              std::string("http://127.0.0.1:8765/full/com.promo.full") + c + ".png");
    return d;
}

}  // namespace fw::test
