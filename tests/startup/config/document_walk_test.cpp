// The document walk: what each kind reads, where a walk stops and what it leaves, the kind's
// advance, the promotion and popup lists, and texts that are not documents.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/prefs/preferences.h"
#include "startup/config/agame_utils.h"
#include "startup/config/document_parser.h"
#include "startup/config/quorvane_ads.h"
#include "startup/config/store_defaults.h"
#include "startup/config/xml_kind.h"
#include "tests/startup/config/config_fixture.h"

namespace fw::test {
namespace {

using KzvAdSdk::AdIDs;
using KzvAdSdk::DocumentWalkResult;
using KzvAdSdk::QuorvaneAds;
using KzvAdSdk::walkConfigurationDocument;

using Fields = std::vector<std::pair<std::string, std::string>>;

// Runs one walk and, when `seen` is given, records the field and value pairs the observer is
// handed, in order. The views are copied into strings, since they need not outlive the callback.
// The result tells whether the walk completed and, if not, at which attribute and why; the stored
// values are read from the static classes.
DocumentWalkResult walk(const std::string& text, Fields* seen = nullptr) {
    return walkConfigurationDocument(text, [seen](std::string_view f, std::string_view v) {
        if (seen) seen->emplace_back(f, v);
    });
}

// Rebuilds an order as comma-separated text by asking for entry 0, 1, 2 and so on until the lookup
// answers "no_namefound". That sentinel is the only way out of the loop. An id without entries
// gives an empty string.
std::string orderOf(int mp_id) {
    std::string out;
    for (int i = 0;; ++i) {
        std::string key = QuorvaneAds::ni.idnetowrk.adnetworkname(mp_id, i);
        if (key == "no_namefound") return out;
        out += (i ? "," : "") + key;
    }
}

using WalkTest = ConfigTest;

TEST_F(WalkTest, MinimalLocalDocument) {
    AdIDs::FBVideoID = "kept";
    const DocumentWalkResult r = walk(minimalLocal().xml());
    ASSERT_TRUE(r.complete) << r.attribute << ": " << r.reason;

    EXPECT_EQ(AdIDs::AdmobBannerID, "ca-app-pub-1111111111111111/1111111111");
    EXPECT_EQ(AdIDs::LeadboltAppTrackerID, "acbedgfh");
    // Three end states are kept apart: an empty string, an optional without a value, and
    // FBVideoID, which still holds what it held before the walk.
    EXPECT_EQ(AdIDs::IronSourceId, "");
    EXPECT_EQ(AdIDs::AdmobBigBannerID, "");
    EXPECT_EQ(AdIDs::ChartSignID, "");
    EXPECT_FALSE(AdIDs::AdmobVideoID.has_value());
    EXPECT_FALSE(AdIDs::FBNativeFullScreenID.has_value());
    EXPECT_EQ(AdIDs::FBVideoID, "kept");
    EXPECT_EQ(AdIDs::FBNativeID_All, "1000_2001");
    EXPECT_EQ(AdIDs::FBNativeLoadingID_Custom, "1000_2004");
    EXPECT_EQ(AdIDs::FBNativeSucessID_All, "1000_2008");
    EXPECT_EQ(AdIDs::FBInterPanel_CustomID, "1000_2002");
    EXPECT_EQ(AdIDs::AdmobInter_HighID, "ca-app-pub-1111111111111111/2222222222");
    EXPECT_EQ(AdIDs::NativeTitle, "New Game Available");
    EXPECT_EQ(AdIDs::NativeBodyText, "Do you want to download a new version ?");
    EXPECT_EQ(AdIDs::AdDelayValue, "1");
    EXPECT_EQ(QuorvaneAds::FBClickFillAdjustPanal, "-1");

    EXPECT_TRUE(QuorvaneAds::AdmobFill);
    EXPECT_TRUE(QuorvaneAds::AdmobBigBannerSplash);
    EXPECT_TRUE(QuorvaneAds::FBDelayLoadingFill);
    EXPECT_TRUE(QuorvaneAds::FBBtnInteractableFill);
    EXPECT_FALSE(QuorvaneAds::FBClickFill);
    EXPECT_FALSE(QuorvaneAds::OverrideFlag);
    EXPECT_FALSE(QuorvaneAds::isBackFilledEnabled);

    const char* defaults[9] = {"fb,admob,unityad,chartboost,ironsource,applovin",
                               "fb,admob,unityad,chartboost,ironsource,applovin",
                               "fb,unityad,chartboost,ironsource,applovin",
                               "admob,fb,applovin,unity",
                               "admob,fb,unityad,chartboost,ironsource,applovin",
                               "fb,admob",
                               "fb,admob",
                               "fb,admob",
                               "startapp,fb,admob,unityad,chartboost,ironsource,applovin"};
    for (int id = 0; id < 9; ++id) EXPECT_EQ(orderOf(id), defaults[id]) << id;

    EXPECT_EQ(AGameUtils::MORE_APPS_DN, "Fieldwork Studio");
    EXPECT_EQ(AGameUtils::FLURRY_ID, "FLURRY0KEY");
    EXPECT_EQ(QuorvaneAds::UR, "http://127.0.0.1:8765/global.xml");
    EXPECT_EQ(QuorvaneAds::CrossPromoPackages, packageUrl('A') + "*" + packageUrl('B') + "*" +
                                                   packageUrl('C') + "*" + packageUrl('D') + "*" +
                                                   packageUrl('E'));
    EXPECT_EQ(QuorvaneAds::PackageA, "");  // The local document has no promotion block.

    EXPECT_EQ(currentXmlType(), XML::AGlobal);
    EXPECT_EQ(world().prefs().getString("StartAppID"), "205000001");
    for (const char* line :
         {"]]]]]]]]]]]]]]]]]]]]]]]]]]LLLOOOCCCAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]",
          "!!!!!!!!  Here We Go !!!!!!!", "localadscomplete", "OverrideFlag attribute not found"})
        EXPECT_TRUE(logged(line)) << line;
    EXPECT_TRUE(flurryEvent("InGame XML Available"));
}

// Fixtures and benchmarks set the default orders without a walk: they must leave the table a
// document without order attributes leaves, entry for entry.
TEST_F(WalkTest, TheSharedDefaultOrdersAreTheOrdersOfADocumentWithoutThem) {
    ASSERT_TRUE(walk(minimalLocal().xml()).complete);
    // A copy, because the next line empties the table it came from. Without that reset the
    // comparison could pass on what the walk left behind.
    const std::vector<KzvAdSdk::ADNetwork> walked = QuorvaneAds::ni.idnetowrk.adnetwork;
    QuorvaneAds::ni = {};
    KzvAdSdk::StoreDefaults::applyNetworkOrders();
    EXPECT_EQ(QuorvaneAds::ni.idnetowrk.adnetwork, walked);
}

TEST_F(WalkTest, AStopKeepsWhatWasWrittenAndLeavesTheRest) {
    // These markers sit on fields that are written after the stopping point. They must survive,
    // because a stopped walk neither rolls back earlier writes nor clears later fields.
    AdIDs::FBNativeExitID_All = "previous";
    AdIDs::AdmobInter_HighID = "previous";
    QuorvaneAds::UR = "http://previous/";
    const DocumentWalkResult r = walk(minimalLocal().erase("FBNativeLoadingID").xml());
    EXPECT_FALSE(r.complete);
    // The erased attribute is not the one reported: when FBNativeLoadingID is absent the walk
    // turns to the separate attributes, and the first of those missing is what stops it.
    EXPECT_EQ(r.attribute, "FBNative_Loading_AllID");
    EXPECT_EQ(AdIDs::FBNativeID_All, "1000_2001");           // Row 32, applied.
    EXPECT_EQ(AdIDs::FBNativeExitID, "1000_2005");           // Row 27, applied.
    EXPECT_FALSE(AdIDs::FBNativeLoadingID_All.has_value());  // Where it stopped.
    EXPECT_EQ(AdIDs::FBNativeExitID_All, "previous");
    EXPECT_EQ(AdIDs::AdmobInter_HighID, "previous");
    // Later stages leave no trace either: no fill flag, no network orders, no advance of the kind,
    // no completion line and no saved StartAppID.
    EXPECT_FALSE(QuorvaneAds::AdmobFill);
    EXPECT_EQ(QuorvaneAds::UR, "http://previous/");
    EXPECT_TRUE(QuorvaneAds::ni.idnetowrk.adnetwork.empty());
    EXPECT_EQ(currentXmlType(), XML::Local);
    EXPECT_FALSE(logged("localadscomplete"));
    EXPECT_EQ(world().prefs().getString("StartAppID", "unset"), "unset");
}

TEST_F(WalkTest, EachRequiredAttributeStopsTheWalkWhereItIsRead) {
    const char* required[] = {"AdmobBanner",
                              "AdmobInter",
                              "LeadboltAppTrackerID",
                              "HeyZapPublisherKey",
                              "GoogleAnalyticsID",
                              "UnityAdID",
                              "StartApp",
                              "FBAnalyticID",
                              "FBNativeID",
                              "FBInterestialID",
                              "FBBannerID",
                              "ADmobnative",
                              "ADMobFill",
                              "BackFillEnabled",
                              "PackageA",
                              "PackageE",
                              "DN",
                              "UR",
                              "AUR"};
    // Each pass removes one attribute from a document that otherwise walks to the end, so the
    // reported name must be that attribute. The store is reset first because the previous pass
    // stopped halfway and left its early writes in static fields.
    for (const char* name : required) {
        KzvAdSdk::resetConfigurationStore();
        const DocumentWalkResult r = walk(minimalLocal().erase(name).xml());
        EXPECT_FALSE(r.complete) << name;
        EXPECT_EQ(r.attribute, name) << name;
        EXPECT_EQ(currentXmlType(), XML::Local) << name;
    }
    // A fallback attribute alone is enough.
    KzvAdSdk::resetConfigurationStore();
    Document d = minimalLocal().erase("FBNativeLoadingID");
    d.set("FBNative_Loading_AllID", "9_1").set("FBNative_Loading_CustomID", "9_2");
    EXPECT_TRUE(walk(d.xml()).complete);
    EXPECT_FALSE(AdIDs::FBNativeLoadingID.has_value());
    EXPECT_EQ(AdIDs::FBNativeLoadingID_Custom, "9_2");
}

TEST_F(WalkTest, OtherElementsAttributesAndCaseAreIgnored) {
    // Four decoys surround the real element: an unknown attribute, a lower-case name, the right
    // attribute on a Meta element, and an IDs element nested one level too deep. Only IDs elements
    // directly under the root count, and names must match in case.
    Document d = minimalLocal();
    d.set("SomethingElse", "1").set("admobbanner", "lower-case");
    const std::string text = "<Root><Meta AdmobBanner=\"no\"/>" + d.element() +
                             "<Wrap><IDs AdmobBanner=\"nested\"/></Wrap></Root>";
    ASSERT_TRUE(walk(text).complete);
    EXPECT_EQ(AdIDs::AdmobBannerID, "ca-app-pub-1111111111111111/1111111111");
    EXPECT_EQ(currentXmlType(), XML::AGlobal);

    KzvAdSdk::resetConfigurationStore();
    Document lower = minimalLocal().erase("AdmobBanner");
    lower.set("admobbanner", "x");
    EXPECT_EQ(walk(lower.xml()).attribute, "AdmobBanner");
}

struct KindCase {
    XML before;
    int counter;
    XML after;
    int counterAfter;
};

TEST_F(WalkTest, TheKindAdvancesAtTheEndOfAnElement) {
    // Local advances with the counter at 0. AGlobal advances only when the counter is not 0, and
    // then sets it back to 0: 2 and 1 both end as Global with 0, while 0 stays AGlobal. Global is
    // the last kind, and its counter of 2 is left alone.
    const KindCase cases[] = {
        {XML::Local, 0, XML::AGlobal, 0},  {XML::AGlobal, 2, XML::Global, 0},
        {XML::AGlobal, 1, XML::Global, 0}, {XML::AGlobal, 0, XML::AGlobal, 0},
        {XML::Global, 2, XML::Global, 2},
    };
    for (const auto& c : cases) {
        KzvAdSdk::resetConfigurationStore();
        currentXmlType() = c.before;
        QuorvaneAds::isadIDS_loadcounter = c.counter;
        // Set to true so that clearing it is visible. Only the step from AGlobal to Global clears
        // it; the other cases must leave it.
        QuorvaneAds::quorvaneAdsSdk_initialized = true;
        const std::string text =
            c.before == XML::AGlobal ? account("false").xml() : minimalLocal().xml();
        ASSERT_TRUE(walk(text).complete);
        EXPECT_EQ(currentXmlType(), c.after) << static_cast<int>(c.before) << " " << c.counter;
        EXPECT_EQ(QuorvaneAds::isadIDS_loadcounter, c.counterAfter);
        EXPECT_EQ(QuorvaneAds::quorvaneAdsSdk_initialized,
                  !(c.before == XML::AGlobal && c.counter != 0));
    }
    EXPECT_TRUE(logged("Acount type complete"));
    EXPECT_TRUE(logged("Globalxml type complete"));
    EXPECT_TRUE(flurryEvent("Account XML Available"));
    EXPECT_TRUE(flurryEvent("OnlineGame XML Available"));
}

TEST_F(WalkTest, ASecondElementIsReadUnderTheNextKind) {
    // The first element moves Local to AGlobal, and the second is then read by the account rules.
    // Its end reaches Global only because the counter is not 0; with 0 the kind would stay
    // AGlobal.
    QuorvaneAds::isadIDS_loadcounter = 2;
    Document second = account("True");
    second.set("AdmobBanner", "not read by the account rules");
    const std::string text = "<Ads>" + minimalLocal().element() + second.element() + "</Ads>";
    ASSERT_TRUE(walk(text).complete);
    EXPECT_EQ(currentXmlType(), XML::Global);
    EXPECT_EQ(AdIDs::AdmobBannerID, "ca-app-pub-1111111111111111/1111111111");
    EXPECT_EQ(QuorvaneAds::PackageJ, packageUrl('J'));
    EXPECT_TRUE(QuorvaneAds::isBackFilledEnabled);
}

TEST_F(WalkTest, TheAccountDocumentTouchesOnlyTheHouseAdSwitchAndPromotions) {
    currentXmlType() = XML::AGlobal;
    QuorvaneAds::isadIDS_loadcounter = 2;
    AdIDs::AdmobBannerID = "local";
    QuorvaneAds::UR = "http://local/";
    // The account document carries its own AdmobBanner and UR, and neither may replace the value
    // already stored. The empty network table shows that the default orders are not applied under
    // this kind either.
    Document d = account("false");
    d.set("AdmobBanner", "account").set("UR", "http://account/");
    ASSERT_TRUE(walk(d.xml()).complete);
    EXPECT_EQ(AdIDs::AdmobBannerID, "local");
    EXPECT_EQ(QuorvaneAds::UR, "http://local/");
    EXPECT_TRUE(QuorvaneAds::ni.idnetowrk.adnetwork.empty());
}

struct BackFillCase {
    XML kind;
    const char* value;
    bool before;
    bool after;
    bool listsRead;
};

TEST_F(WalkTest, HouseAdSwitch) {
    // The rules differ by kind. Under AGlobal both false and yes turn the flag off. Under Global
    // yes changes nothing, while no clears and TRUE sets. The lists follow the text, not the flag:
    // Global with yes keeps the flag on and still skips them. Local sets the flag but reads no
    // lists.
    const BackFillCase cases[] = {
        {XML::AGlobal, "True", false, true, true}, {XML::AGlobal, "false", true, false, false},
        {XML::AGlobal, "yes", true, false, false}, {XML::Global, "yes", true, true, false},
        {XML::Global, "yes", false, false, false}, {XML::Global, "no", true, false, false},
        {XML::Global, "TRUE", false, true, true},  {XML::Local, "True", false, true, false},
    };
    for (const auto& c : cases) {
        KzvAdSdk::resetConfigurationStore();
        currentXmlType() = c.kind;
        QuorvaneAds::isadIDS_loadcounter = 2;
        QuorvaneAds::isBackFilledEnabled = c.before;
        QuorvaneAds::PackageA = "previous";
        QuorvaneAds::arlistgif = {"previous"};
        Document d = c.kind == XML::AGlobal ? account(c.value) : fullGlobal();
        d.set("BackFillEnabled", c.value);
        ASSERT_TRUE(walk(d.xml()).complete) << c.value;
        EXPECT_EQ(QuorvaneAds::isBackFilledEnabled, c.after) << static_cast<int>(c.kind) << c.value;
        EXPECT_EQ(QuorvaneAds::PackageA != "previous", c.listsRead) << c.value;
        EXPECT_EQ(QuorvaneAds::arlistgif != std::vector<std::string>{"previous"}, c.listsRead);
    }
}

TEST_F(WalkTest, OverrideFlag) {
    // Attribute text, flag before, flag after, expected warning. Absent and empty both clear the
    // flag and warn, and False clears it too. The unrecognised x keeps whatever was set, true or
    // false. A single t is enough for true.
    const std::tuple<const char*, bool, bool, const char*> cases[] = {
        {nullptr, true, false, "OverrideFlag attribute not found"},
        {"", true, false, "OverrideFlag attribute have no value"},
        {"False", true, false, nullptr},
        {"x", true, true, nullptr},
        {"x", false, false, nullptr},
        {"t", false, true, nullptr},
    };
    for (const auto& [value, before, after, warning] : cases) {
        KzvAdSdk::resetConfigurationStore();
        QuorvaneAds::OverrideFlag = before;
        Document d = minimalLocal();
        if (value) d.set("OverrideFlag", value);
        // The log is not emptied between cases, so only lines added after this count are searched;
        // otherwise the warning of an earlier case could be found again.
        const std::size_t lines = world().log().lines().size();
        ASSERT_TRUE(walk(d.xml()).complete);
        EXPECT_EQ(QuorvaneAds::OverrideFlag, after) << (value ? value : "absent");
        const auto& all = world().log().lines();
        bool warned = false;
        for (std::size_t i = lines; i < all.size(); ++i)
            warned |= warning && all[i].text == warning && all[i].level == LogLevel::Warning;
        EXPECT_EQ(warned, warning != nullptr) << (value ? value : "absent");
    }
}

TEST_F(WalkTest, GlobalDocumentWithEveryAttribute) {
    currentXmlType() = XML::Global;
    QuorvaneAds::isadIDS_loadcounter = 2;
    // Both packages are installed before the walk, because it filters while it fills the lists.
    // One is named by a GIF URL and the other by a package URL, so each removes an entry from a
    // different list: arlistgif and arlist end with 9, while arlistfullinster has 10.
    world().device().installPackage("com.promo.gifC");
    world().device().installPackage("com.promo.gameB");
    Fields seen;
    ASSERT_TRUE(walk(fullGlobal().xml(), &seen).complete);

    EXPECT_EQ(AdIDs::AdDelayValue, "2.5");
    EXPECT_EQ(AdIDs::NativeTitle, "Try our new farm");
    EXPECT_EQ(AdIDs::FBInterExit_CustomID, "1000_4017");
    EXPECT_TRUE(QuorvaneAds::AD_NativePopupFlag);
    EXPECT_TRUE(QuorvaneAds::NativeLocalFlag);
    EXPECT_TRUE(QuorvaneAds::OverrideFlag);
    EXPECT_FALSE(QuorvaneAds::AdmobBigBannerPanel);
    EXPECT_FALSE(QuorvaneAds::FBBtnInteractableFill);
    EXPECT_EQ(QuorvaneAds::FBClickFillAdjustSplash, "30");
    EXPECT_EQ(orderOf(0), "admob,fb");
    EXPECT_EQ(orderOf(8), "fb,startapp");
    EXPECT_EQ(QuorvaneAds::PackageJ, packageUrl('J'));
    // Installed games are left out of the filtered lists.
    EXPECT_EQ(QuorvaneAds::arlistgif.size(), 9u);
    EXPECT_EQ(std::count(QuorvaneAds::arlistgif.begin(), QuorvaneAds::arlistgif.end(),
                         "http://127.0.0.1:8765/gifs/com.promo.gifC.gif"),
              0);
    EXPECT_EQ(QuorvaneAds::arlistfullinster.size(), 10u);
    EXPECT_EQ(QuorvaneAds::arlist.size(), 9u);
    EXPECT_EQ(std::count(QuorvaneAds::arlist.begin(), QuorvaneAds::arlist.end(), packageUrl('B')),
              0);
    EXPECT_FALSE(QuorvaneAds::arrpackages[0].has_value());  // Filled off Android only.
    EXPECT_EQ(QuorvaneAds::GUR, packageUrl('J'));
    EXPECT_EQ(currentXmlType(), XML::Global);
    EXPECT_TRUE(logged("]]]]]]]]]]]]]]]]]]]]]]]]]]GGGLLLOOOBBBAAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]"));
    EXPECT_TRUE(logged("NativeGameLinkPopupList    - - - - -XML AGlobal - - - - - - "));
    EXPECT_TRUE(flurryEvent("OnlineGame XML Available"));

    ASSERT_FALSE(seen.empty());
    // The observer sees writes in walk order: the IronSource id first and the saved preference
    // last, after the elements are done.
    EXPECT_EQ(seen.front(),
              (std::pair<std::string, std::string>{"AdIDs.IronSourceId", "iron-app-key"}));
    EXPECT_EQ(seen.back(), (std::pair<std::string, std::string>{"prefs.StartAppID", "205000001"}));
}

TEST_F(WalkTest, OffAndroidThePackagesGoUnfilteredIntoTheArray) {
    // The platform must be set before the walk, which chooses the destination by it. Off Android,
    // packages A to J land in slots 0 to 9, and arlist keeps its earlier content.
    world().device().setPlatform(Platform::Desktop);
    currentXmlType() = XML::AGlobal;
    QuorvaneAds::isadIDS_loadcounter = 2;
    QuorvaneAds::arlist = {"previous"};
    ASSERT_TRUE(walk(account("true").xml()).complete);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(QuorvaneAds::arrpackages[i], packageUrl(static_cast<char>('A' + i)));
    EXPECT_EQ(QuorvaneAds::arlist, std::vector<std::string>{"previous"});
}

TEST_F(WalkTest, PromotionUrlsWithoutAPackageName) {
    currentXmlType() = XML::AGlobal;
    QuorvaneAds::isadIDS_loadcounter = 2;
    // The package name is the part between the last slash and the extension. The first URL has no
    // slash and the second has nothing before its dot, so both are skipped and the walk goes on;
    // only com.ok.b is kept.
    Document d = account("true");
    d.set("GICONUR", "no-slash.gif")
        .set("GICONUR_A", "http://127.0.0.1/gifs/.png")
        .set("GICONUR_B", "http://127.0.0.1/gifs/com.ok.b.gif");
    ASSERT_TRUE(walk(d.xml()).complete);
    EXPECT_EQ(QuorvaneAds::arlistgif,
              std::vector<std::string>{"http://127.0.0.1/gifs/com.ok.b.gif"});

    KzvAdSdk::resetConfigurationStore();
    currentXmlType() = XML::AGlobal;
    QuorvaneAds::isadIDS_loadcounter = 2;
    // A last part without a dot is not skipped: it stops the walk at that attribute, before
    // arlistfullinster is filled and without advancing the kind. The dots in the host do not count
    // as an extension.
    d.set("GICONUR_A", "http://127.0.0.1/gifs/noextension");
    const DocumentWalkResult r = walk(d.xml());
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.attribute, "GICONUR_A");
    EXPECT_TRUE(QuorvaneAds::arlistfullinster.empty());
    EXPECT_EQ(currentXmlType(), XML::AGlobal);
}

TEST_F(WalkTest, PopupListWithGaps) {
    currentXmlType() = XML::AGlobal;
    QuorvaneAds::isadIDS_loadcounter = 2;
    Document d = account("true");
    // The count alone sets the size of both lists. With 3, a name only at 0 and a URL only at 2,
    // the other slots are empty optionals, so one index still means the same popup in both lists.
    d.set("NativePopupCount", "3").set("NativeGameName0", "Zero").set("NativeURL2", "com.two");
    ASSERT_TRUE(walk(d.xml()).complete);
    using L = std::vector<std::optional<std::string>>;
    EXPECT_EQ(QuorvaneAds::NativeGameNamePopupList, (L{"Zero", std::nullopt, std::nullopt}));
    EXPECT_EQ(QuorvaneAds::NativeGameLinkPopupList, (L{std::nullopt, std::nullopt, "com.two"}));
    EXPECT_EQ(AdIDs::NativePopupCount, 3);
    // The walk picks one entry, and the test accepts whichever index it chose. Name and URL must
    // come from the same index: Zero without a URL passes, Zero with com.two does not.
    bool paired = false;
    for (int i = 0; i < 3; ++i)
        paired |= AdIDs::NativeGameName == QuorvaneAds::NativeGameNamePopupList[i] &&
                  AdIDs::NativeURL == QuorvaneAds::NativeGameLinkPopupList[i];
    EXPECT_TRUE(paired);
    EXPECT_TRUE(logged("AdIDs.NativePopupCount = 3"));
    EXPECT_TRUE(logged("NativeGameNamePopupList[0] = Zero"));
    EXPECT_TRUE(logged("NativeGameLinkPopupList[2] = com.two"));
}

TEST_F(WalkTest, LocalPopupListFollowsTheFlag) {
    Document d = minimalLocal();
    d.set("NativePopupCount", "1").set("NativeGameName0", "Local One").set("NativeURL0", "com.l1");
    ASSERT_TRUE(walk(d.xml()).complete);  // Flag off by default: the list is not read.
    EXPECT_TRUE(QuorvaneAds::LocalNativeGameNamePopupList.empty());

    // The reset comes first because it puts the flag back to off. With the flag on, the same
    // attributes go to the Local fields, and a count of 1 leaves only one possible pick.
    KzvAdSdk::resetConfigurationStore();
    QuorvaneAds::NativeLocalFlag = true;
    ASSERT_TRUE(walk(d.xml()).complete);
    EXPECT_EQ(AdIDs::LocalNativePopupCount, 1);
    EXPECT_EQ(AdIDs::LocalNativeGameName, "Local One");
    EXPECT_EQ(AdIDs::LocalNativeURL, "com.l1");
    EXPECT_TRUE(logged("TTTTTTTTTTTTTTTTTTTT   Local One"));
}

TEST_F(WalkTest, PopupCountThatIsNotACountStopsTheWalk) {
    // Refused are letters, a negative number, a fraction, an empty value, trailing letters, a
    // number too large for a 32-bit int, and 1000000, which is well formed but still not accepted.
    // PackageA staying empty shows that the count is read before the promotions.
    for (const char* count : {"abc", "-1", "1.5", "", "3x", "99999999999", "1000000"}) {
        KzvAdSdk::resetConfigurationStore();
        currentXmlType() = XML::AGlobal;
        QuorvaneAds::isadIDS_loadcounter = 2;
        const DocumentWalkResult r = walk(account("true").set("NativePopupCount", count).xml());
        EXPECT_FALSE(r.complete) << count;
        EXPECT_EQ(r.attribute, "NativePopupCount") << count;
        EXPECT_EQ(QuorvaneAds::PackageA, "") << count;
    }
    for (const char* count : {" 2 ", "+2", "0"}) {
        KzvAdSdk::resetConfigurationStore();
        currentXmlType() = XML::AGlobal;
        QuorvaneAds::isadIDS_loadcounter = 2;
        EXPECT_TRUE(walk(account("true").set("NativePopupCount", count).xml()).complete) << count;
    }
}

TEST_F(WalkTest, ShortTrackerIdIsEmptiedAndTheWalkGoesOn) {
    // Four characters are too few for this id. The field is emptied and the walk completes, unlike
    // a missing LeadboltAppTrackerID, which stops it. The message is checked with debugging on.
    UtilsKzvSdk::isDebugOn = true;
    ASSERT_TRUE(walk(minimalLocal().set("LeadboltAppTrackerID", "abcd").xml()).complete);
    EXPECT_EQ(AdIDs::LeadboltAppTrackerID, "");
    EXPECT_TRUE(logged("Unable to Decrypt ID. Please verify the Encrypted IDs."));
}

TEST_F(WalkTest, TextsThatAreNotDocumentsChangeNothing) {
    // Empty, blank, plain text, a mismatched end tag, two roots, a repeated attribute, and a byte
    // order mark before a broken tag. In the fourth and sixth an AdmobBanner value comes before
    // the error, so the unchanged field shows that the whole text is parsed before anything is
    // written.
    const char* texts[] = {"",
                           "   ",
                           "not xml at all",
                           "<Ads><IDs AdmobBanner=\"x\"></Ads>",
                           "<a/><b/>",
                           "<Ads><IDs AdmobBanner=\"x\" AdmobBanner=\"y\"/></Ads>",
                           "\xEF\xBB\xBF<"};
    for (const char* text : texts) {
        AdIDs::AdmobBannerID = "before";
        Fields seen;
        const DocumentWalkResult r = walk(text, &seen);
        EXPECT_FALSE(r.complete) << text;
        EXPECT_EQ(r.attribute, "") << text;
        EXPECT_FALSE(r.reason.empty()) << text;
        EXPECT_TRUE(seen.empty()) << text;
        EXPECT_EQ(AdIDs::AdmobBannerID, "before");
        EXPECT_EQ(currentXmlType(), XML::Local);
    }
}

TEST_F(WalkTest, ADocumentWithoutIdsElements) {
    // With no IDs element nothing advances the kind, yet the walk counts as complete and its last
    // step still saves StartAppID, taken from the stored value. That is the only write the
    // observer sees.
    AdIDs::StartAppID = "earlier";
    Fields seen;
    ASSERT_TRUE(walk("<Ads><Other/></Ads>", &seen).complete);
    EXPECT_EQ(currentXmlType(), XML::Local);
    EXPECT_EQ(seen, (Fields{{"prefs.StartAppID", "earlier"}}));
    EXPECT_EQ(world().prefs().getString("StartAppID"), "earlier");
}

TEST_F(WalkTest, IntakeGuards) {
    // setDataObj: off while halted; one account document only; a global one always parses.
    QuorvaneAds::HaltEverything = true;
    currentXmlType() = XML::AGlobal;
    QuorvaneAds::isadIDS_loadcounter = 2;
    // True does not mean the text was taken: a document ignored while halted also returns true,
    // and the unset dataObj is what shows it was turned away.
    EXPECT_TRUE(QuorvaneAds::setDataObj(account("true").xml()));
    EXPECT_FALSE(QuorvaneAds::dataObj.has_value());

    QuorvaneAds::HaltEverything = false;
    // With one account document marked as read, a second is ignored, again with true as the
    // answer. The guard depends on the kind: the Global document below is parsed with the same
    // flag set.
    QuorvaneAds::isDataRead = true;
    EXPECT_TRUE(QuorvaneAds::setDataObj(account("true").xml()));
    EXPECT_EQ(QuorvaneAds::PackageA, "");

    currentXmlType() = XML::Global;
    EXPECT_TRUE(QuorvaneAds::setDataObj(fullGlobal().xml()));
    EXPECT_EQ(QuorvaneAds::PackageA, packageUrl('A'));
    EXPECT_TRUE(QuorvaneAds::isDataRead);
    EXPECT_NE(QuorvaneAds::xmlObj, nullptr);

    // temp_parsingxml stores the raw text even when it does not parse, so after a failure dataObj
    // holds the broken text and not the last good one.
    EXPECT_FALSE(QuorvaneAds::temp_parsingxml("<broken"));
    EXPECT_EQ(QuorvaneAds::dataObj, "<broken");
    EXPECT_TRUE(QuorvaneAds::temp_parsingxml(fullGlobal().xml()));
}

}  // namespace
}  // namespace fw::test
