// The store's defaults, its reset, its registration and the network order table.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/core/registry.h"
#include "startup/cipher/pass_phrase.h"
#include "startup/config/agame_utils.h"
#include "startup/config/document_parser.h"
#include "startup/config/late_registration.h"
#include "startup/config/quorvane_ads.h"
#include "startup/config/xml_kind.h"
#include "tests/startup/config/config_fixture.h"

namespace fw::test {
namespace {

using KzvAdSdk::ADNetwork;
using KzvAdSdk::QuorvaneAds;

// Reads a static field through the registry and renders it as text. An unknown type or field gives
// a marker string instead of a null dereference, so a renamed field shows up as a readable
// mismatch.
std::string value(const char* type, const char* field) {
    const TypeInfo* info = Registry::get().find(type);
    if (!info) return "<no type>";
    const StaticFieldInfo* f = info->staticField(field);
    return f ? toDisplay(f->get()) : "<no field>";
}

// Every registered class-wide value of the three store classes, by "Type.field".
std::map<std::string, Value> snapshot() {
    // All three types must be registered before this is called. The map sorts by name, so two
    // snapshots compare equal whatever order the fields were registered in.
    std::map<std::string, Value> out;
    for (const char* type : {"AdIDs", "QuorvaneAds", "AGameUtils"})
        for (const StaticFieldInfo& f : Registry::get().find(type)->statics)
            out[std::string(type) + "." + f.name] = f.get();
    return out;
}

using StoreTest = ConfigTest;

TEST_F(StoreTest, DefaultsAsAtAColdStart) {
    // Values are compared as display text. An unset value reads none, which is a different default
    // from an empty string, as PackageA and CrossPromoPackages show.
    const std::map<std::string, std::string> expected = {
        {"AdIDs.AdmobBannerID", "none"},
        {"AdIDs.FBNativeSucessID_All", "none"},
        {"AdIDs.NativePopupCount", "0"},
        {"AdIDs.LocalNativePopupCount", "0"},
        {"AdIDs.AdDelayValue", "1"},
        {"QuorvaneAds.FBClickFillAdjustSplash", "none"},
        {"QuorvaneAds.PackageA", ""},
        {"QuorvaneAds.CrossPromoPackages", "none"},
        {"QuorvaneAds.UR", ""},
        {"QuorvaneAds.isadIDS_loadcounter", "0"},
        {"QuorvaneAds.dataObj", "none"},
        {"QuorvaneAds.packageName", "none"},
        {"QuorvaneAds.KZV_SDK_Version", "Version 3.4 Updated on 30/9/2015"},
        {"QuorvaneAds.ScreenOrientation_Landscape", "1"},
        {"QuorvaneAds.ScreenOrientation_Portrait", "2"},
        {"QuorvaneAds.Current_ScreenOrientation", "1"},
        {"AGameUtils.PRODUCT_NAME", ""},
        {"AGameUtils.PACKAGE_NAME", "com.fieldwork.game"},
        {"AGameUtils.EMAIL_VERSION", "1.0"},
        {"AGameUtils.MORE_APPS_DN", ""},
    };
    for (const auto& [name, want] : expected) {
        // The dot splits the key, so "QuorvaneAds.UR" is looked up as field UR of type
        // QuorvaneAds.
        const auto dot = name.find('.');
        EXPECT_EQ(value(name.substr(0, dot).c_str(), name.substr(dot + 1).c_str()), want) << name;
    }
    const std::set<std::string> onByDefault = {"AdmobBigBannerSplash", "AdmobBigBannerLoading",
                                               "AdmobBigBannerPanel"};
    // This goes through every registered bool rather than a fixed list, so a new flag must start
    // off or be added to onByDefault.
    for (const StaticFieldInfo& f : Registry::get().find("QuorvaneAds")->statics)
        if (f.kind == "bool") {
            EXPECT_EQ(f.get(), Value(onByDefault.count(f.name) > 0)) << f.name;
        }
    ASSERT_EQ(QuorvaneAds::arrpackages.size(), 10u);
    for (const auto& p : QuorvaneAds::arrpackages) EXPECT_FALSE(p.has_value());
    EXPECT_TRUE(QuorvaneAds::ni.idnetowrk.adnetwork.empty());
    EXPECT_EQ(currentXmlType(), XML::Local);
}

TEST_F(StoreTest, ResetUndoesAFullGlobalDocumentAndTheKind) {
    // Taken before anything is written, this is the baseline that the reset has to restore.
    const auto defaults = snapshot();
    // The kind and the counter are set by hand to give the reset more to undo than the document
    // alone. The kind isn't in the snapshot, so it has its own check at the end.
    currentXmlType() = XML::Global;
    QuorvaneAds::isadIDS_loadcounter = 2;
    ASSERT_TRUE(KzvAdSdk::walkConfigurationDocument(fullGlobal().xml()).complete);
    // Without this check, a walk that stored nothing would let the comparison after the reset
    // pass.
    ASSERT_NE(snapshot(), defaults);
    KzvAdSdk::resetConfigurationStore();
    for (const auto& [name, v] : snapshot()) EXPECT_EQ(v, defaults.at(name)) << name;
    EXPECT_EQ(currentXmlType(), XML::Local);
    EXPECT_EQ(QuorvaneAds::xmlObj, nullptr);
}

TEST_F(StoreTest, RegisteredFieldsAreWritableByName) {
    const StaticFieldInfo* counter =
        Registry::get().find("QuorvaneAds")->staticField("isadIDS_loadcounter");
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->set(Value(2)));
    EXPECT_EQ(QuorvaneAds::isadIDS_loadcounter, 2);
    // For this optional string, set takes text, clears the field when given an empty Value, and
    // returns false for a number.
    const StaticFieldInfo* banner = Registry::get().find("AdIDs")->staticField("AdmobBannerID");
    EXPECT_TRUE(banner->set(Value("ca-app-pub-x")));
    EXPECT_EQ(KzvAdSdk::AdIDs::AdmobBannerID, "ca-app-pub-x");
    EXPECT_TRUE(banner->set(Value()));
    EXPECT_FALSE(KzvAdSdk::AdIDs::AdmobBannerID.has_value());
    EXPECT_FALSE(banner->set(Value(3)));
}

TEST_F(StoreTest, ThePassPhraseIsReadNotHeld) {
    EXPECT_EQ(AGameUtils::Cipher_Passwords(), cipherPasswords());
    // Registered fields can be read by name, so none of them may display the phrase.
    for (const StaticFieldInfo& f : Registry::get().find("AGameUtils")->statics)
        EXPECT_NE(toDisplay(f.get()), cipherPasswords()) << f.name;
}

TEST_F(StoreTest, OperationsDefinedElsewhereJoinTheRegistration) {
    // The unary plus turns each captureless lambda into a plain function pointer. The last check
    // looks up temp_parsingxml, because a late addition must extend the type's operations and not
    // replace them.
    KzvAdSdk::addStaticOps(+[](TypeBuilder<QuorvaneAds>& r) {
        r.staticOp(
            "storeTestLateOp", +[] { return 7; });
    });
    const StaticOpInfo* op = Registry::get().find("QuorvaneAds")->staticOp("storeTestLateOp");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->call({}).value, Value(7));
    EXPECT_NE(Registry::get().find("QuorvaneAds")->staticOp("temp_parsingxml"), nullptr);
}

struct OrderCase {
    const char* text;
    std::vector<std::string> keys;
};

TEST_F(StoreTest, OrderTextBecomesOneEntryPerToken) {
    // Splitting is literal: case, spaces and empty tokens are kept, and there is one more entry
    // than there are commas. Empty text therefore gives one blank entry, and "fb,,admob" has a
    // blank one at position 1.
    const OrderCase cases[] = {
        {"fb,admob,unityad", {"fb", "admob", "unityad"}},
        {"fb,,admob", {"fb", "", "admob"}},
        {"fb, admob", {"fb", " admob"}},
        {"FB,AdMob", {"FB", "AdMob"}},
        {"", {""}},
        {",", {"", ""}},
    };
    for (const auto& c : cases) {
        // Emptied so that each case is judged alone, without relying on the replacement that the
        // next test covers.
        QuorvaneAds::ni = {};
        QuorvaneAds::setdata_orderstring(4, c.text);
        std::vector<ADNetwork> want;
        // An entry holds the placement, the network key and the token's position counted from
        // zero.
        for (int i = 0; i < static_cast<int>(c.keys.size()); ++i) want.push_back({4, c.keys[i], i});
        EXPECT_EQ(QuorvaneAds::ni.idnetowrk.adnetwork, want) << c.text;
    }
}

TEST_F(StoreTest, SettingAnOrderAgainReplacesOnlyThatPlacement) {
    QuorvaneAds::setdata_orderstring(1, "fb,admob");
    QuorvaneAds::setdata_orderstring(2, "unityad");
    QuorvaneAds::setdata_orderstring(1, "admob");
    // The old entries of placement 1 are removed and the new one is appended, which puts placement
    // 2 first. The new list is shorter, so position 1 must now report no_namefound instead of the
    // old admob.
    const std::vector<ADNetwork> want = {{2, "unityad", 0}, {1, "admob", 0}};
    EXPECT_EQ(QuorvaneAds::ni.idnetowrk.adnetwork, want);
    const auto& table = QuorvaneAds::ni.idnetowrk;
    EXPECT_EQ(table.adnetworkname(1, 0), "admob");
    EXPECT_EQ(table.adnetworkname(1, 1), "no_namefound");
    EXPECT_EQ(table.adnetworkname(3, 0), "no_namefound");
}

TEST_F(StoreTest, TheFirstMatchingEntryWins) {
    // Both entries share placement 5 and position 0; the lookup has to give the earlier one, so
    // adding again doesn't override.
    QuorvaneAds::ni.addata(5, "fb", 0);
    QuorvaneAds::ni.addata(5, "admob", 0);
    EXPECT_EQ(QuorvaneAds::ni.idnetowrk.adnetworkname(5, 0), "fb");
}

}  // namespace
}  // namespace fw::test
