// The schema walk. Sections: value rules · the walker (identifier block, house-ad switch,
// promotion block, address block, kind change) · loading and the entry point.

#include "startup/config/document_parser.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "ads/analytics/paired_event.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "startup/config/agame_utils.h"
#include "startup/config/id_unscrambling.h"
#include "startup/config/quorvane_ads.h"
#include "startup/config/store_defaults.h"
#include "startup/config/xml_kind.h"
#include "startup/transport/utils_kzv_sdk.h"

namespace KzvAdSdk {

namespace {

using OptString = std::optional<std::string>;

// A popup count above this is refused: the lists are sized by it before any entry is read.
constexpr int kMaxPopupCount = 1000;

// --- value rules ---

bool hasAny(std::string_view value, std::string_view letters) {
    return value.find_first_of(letters) != std::string_view::npos;
}

// One t or T anywhere is enough: "true" and "T" are true, while "1", "yes" and an empty value are
// false.
bool flagValue(std::string_view value) {
    return hasAny(value, "tT");
}

std::string display(const OptString& value) {
    return value ? *value : "(none)";
}

void consoleLog(const std::string& line) {
    // Without a current world the line is dropped, so the walk can also run outside one.
    if (fw::World* world = fw::World::currentOrNull()) world->log().info(line);
}

void consoleWarning(const std::string& line) {
    if (fw::World* world = fw::World::currentOrNull()) world->log().warning(line);
}

bool onAndroid() {
    // With no world the platform counts as Android, which decides the branch promotionBlock takes.
    fw::World* world = fw::World::currentOrNull();
    return !world || world->device().isAndroid();
}

std::mt19937& popupRandom() {
    // Seeded once, on first use, and then shared by the local and the online popup choice.
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

// Why the walk stops; thrown inside the walk only and turned into its result.
struct Stop {
    // Ends up as the attribute of the walk's result, as `reason` does as its message.
    std::string attribute;
    std::string reason;
};

// "NativePopupCount" as a decimal integer with optional blanks around it and an optional sign.
std::optional<int> parseCount(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: " 12 " gives 12, while "12a", an empty text and a
    // value too large for int give none.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// --- the walker ---

class Walker {
  public:
    // Keeps only a reference, so the observer must outlive the walker.
    Walker(const FieldObserver& observer) : observer_(observer) {}

    // Handles one IDs element; the document kind on entry picks the blocks to read, and the kind
    // may have moved on by the time it returns.
    void element(const pugi::xml_node& ids);
    void finish();
    // Names the attribute in hand when an exception other than Stop ends the walk; empty between
    // elements and in finish().
    const std::string& current() const { return current_; }

  private:
    std::optional<std::string_view> attr(const char* name) {
        // Recorded before the lookup, so that a failure while the value is being used is reported
        // against this attribute.
        current_ = name;
        pugi::xml_attribute a = ids_.attribute(name);
        if (!a) return std::nullopt;
        // The view points into the parsed document; callers copy it before they store it in a
        // field. A present but empty attribute gives an empty view, not none.
        return std::string_view(a.value());
    }
    std::string required(const char* name) {
        auto v = attr(name);
        // Only absence stops the walk; an empty value passes.
        if (!v) throw Stop{name, "required attribute is missing"};
        return std::string(*v);
    }

    void note(std::string_view field, std::string_view value) {
        // An empty observer is allowed, and the walk then runs without reporting.
        if (observer_) observer_(field, value);
    }
    void set(OptString& field, std::string_view name, OptString value) {
        field = std::move(value);
        // Reports from the field, because `value` has been moved from by now.
        note(name, display(field));
    }
    void set(std::string& field, std::string_view name, std::string value) {
        field = std::move(value);
        note(name, field);
    }
    void set(bool& field, std::string_view name, bool value) {
        field = value;
        note(name, value ? "true" : "false");
    }
    void set(int& field, std::string_view name, int value) {
        field = value;
        note(name, std::to_string(value));
    }

    // Text attribute; absent: `absent` (none leaves the field unchanged).
    void text(const char* name, OptString& field, std::string_view fieldName, OptString absent) {
        // Three outcomes: a present attribute is stored even when empty, a missing one stores
        // `absent`, and with no `absent` the value from an earlier document stays.
        if (auto v = attr(name))
            set(field, fieldName, std::string(*v));
        else if (absent)
            set(field, fieldName, std::move(absent));
    }
    void requiredText(const char* name, OptString& field, std::string_view fieldName) {
        set(field, fieldName, required(name));
    }
    // Text attribute that falls back to another attribute, which must then be present.
    void fallback(const char* name, const char* other, OptString& field,
                  std::string_view fieldName) {
        // An empty attribute counts as present, so it is stored and the other one is not
        // consulted.
        if (auto v = attr(name)) return set(field, fieldName, std::string(*v));
        // Looked up directly rather than through attr(), so that current_ goes on naming the main
        // attribute.
        pugi::xml_attribute a = ids_.attribute(other);
        if (!a) throw Stop{name, std::string("missing, and so is its fallback ") + other};
        set(field, fieldName, std::string(a.value()));
    }
    void flag(const char* name, bool& field, std::string_view fieldName, bool absent) {
        // The default applies only when the attribute is missing. With a default of true, a
        // present value that holds no t, such as "0", still gives false.
        auto v = attr(name);
        set(field, fieldName, v ? flagValue(*v) : absent);
    }

    void identifierBlock(XML kind);
    void popupList(bool local);
    void promotionBlock();
    void filteredList(std::vector<std::string>& list, std::string_view fieldName,
                      const std::vector<std::pair<const char*, OptString>>& urls);
    void kindChange(XML kind);

    const FieldObserver& observer_;
    pugi::xml_node ids_;
    std::string current_;
};

// Expands to two arguments, the field and its dotted name: KZV_F(AdIDs, UnityAdID) becomes
// AdIDs::UnityAdID, "AdIDs.UnityAdID".
#define KZV_F(Class, Name) Class::Name, #Class "." #Name

// Stores each field as soon as it is read and rolls nothing back. If AdmobInter is missing, the
// walk stops with AdmobBannerID already replaced and the fields further down unchanged.
void Walker::identifierBlock(XML kind) {
    // The local popup switch, the native popup flag and the ad delay are read from Global
    // documents only; a Local one leaves them as they are.
    const bool global = kind == XML::Global;
    if (!attr("IronSource")) consoleLog("!!!!!!!!  Here We Go !!!!!!!");
    text("IronSource", KZV_F(AdIDs, IronSourceId), "");
    text("AppLovin", KZV_F(AdIDs, AppLovinId), "");
    requiredText("AdmobBanner", KZV_F(AdIDs, AdmobBannerID));
    text("AdmobBigBanner", KZV_F(AdIDs, AdmobBigBannerID), "");
    text("AdmobPanalBigBanner", KZV_F(AdIDs, AdmobPanalBigBannerID), "");
    text("AdmobLoadingBigBanner", KZV_F(AdIDs, AdmobLoadingBigBannerID), "");
    text("AdmobNormalBanner", KZV_F(AdIDs, AdmobNormalBannerID), "");
    requiredText("AdmobInter", KZV_F(AdIDs, AdmobInterID));
    {
        // A missing attribute stops the walk, but an ID that cannot be unscrambled is only logged
        // and stored as an empty string.
        OptString plain = unscrambleID(required("LeadboltAppTrackerID"));
        if (!plain) UtilsKzvSdk::Log("Unable to Decrypt ID. Please verify the Encrypted IDs.");
        set(KZV_F(AdIDs, LeadboltAppTrackerID), plain.value_or(""));
    }
    requiredText("HeyZapPublisherKey", KZV_F(AdIDs, HeyZapPublisherKey));
    requiredText("FlurryID", KZV_F(AdIDs, FlurryID));
    requiredText("GoogleAnalyticsID", KZV_F(AdIDs, GoogleAnalyticsID));
    requiredText("UnityAdID", KZV_F(AdIDs, UnityAdID));
    requiredText("StartApp", KZV_F(AdIDs, StartAppID));
    requiredText("FBAnalyticID", KZV_F(AdIDs, FBAnalyticID));
    requiredText("FBNativeID", KZV_F(AdIDs, FBNativeID));
    requiredText("FBInterestialID", KZV_F(AdIDs, FBInterID));
    requiredText("FBBannerID", KZV_F(AdIDs, FBBannerID));
    requiredText("ADmobnative", KZV_F(AdIDs, AdmobNative));
    // With std::nullopt as the default, a missing attribute keeps the field's present value
    // instead of blanking it, unlike the two CB attributes below.
    text("AdmobVideo", KZV_F(AdIDs, AdmobVideoID), std::nullopt);
    text("CBAppID", KZV_F(AdIDs, ChartAppID), "");
    text("CBSignatureID", KZV_F(AdIDs, ChartSignID), "");
    text("FBVideoID", KZV_F(AdIDs, FBVideoID), std::nullopt);
    text("FBVideoID_AllID", KZV_F(AdIDs, FBVideoID_All), std::nullopt);
    text("FBVideoID_CustomID", KZV_F(AdIDs, FBVideoID_Custom), std::nullopt);
    text("FBNativeLoadingID", KZV_F(AdIDs, FBNativeLoadingID), std::nullopt);
    text("FBNativeExitID", KZV_F(AdIDs, FBNativeExitID), std::nullopt);
    text("FBNativeFailID", KZV_F(AdIDs, FBNativeFailID), std::nullopt);
    text("FBNativePauseID", KZV_F(AdIDs, FBNativePauseID), std::nullopt);
    text("FBNativeSuccessID", KZV_F(AdIDs, FBNativeSucessID), std::nullopt);
    text("FBNativeFullScreenID", KZV_F(AdIDs, FBNativeFullScreenID), std::nullopt);
    // Cannot stop the walk, as FBNativeID was required above. The Loading, Exit, Fail, Pause and
    // Success fallbacks can, because their base attributes are optional: if FBNative_Loading_AllID
    // and FBNativeLoadingID are both missing, the walk ends there.
    fallback("FBNative_AllID", "FBNativeID", KZV_F(AdIDs, FBNativeID_All));
    fallback("FBNative_Loading_AllID", "FBNativeLoadingID", KZV_F(AdIDs, FBNativeLoadingID_All));
    fallback("FBNative_Exit_AllID", "FBNativeExitID", KZV_F(AdIDs, FBNativeExitID_All));
    fallback("FBNative_Fail_AllID", "FBNativeFailID", KZV_F(AdIDs, FBNativeFailID_All));
    fallback("FBNative_Pause_AllID", "FBNativePauseID", KZV_F(AdIDs, FBNativePauseID_All));
    fallback("FBNative_Success_AllID", "FBNativeSuccessID", KZV_F(AdIDs, FBNativeSucessID_All));
    fallback("FBNative_CustomID", "FBNativeID", KZV_F(AdIDs, FBNativeID_Custom));
    fallback("FBNative_Loading_CustomID", "FBNativeLoadingID",
             KZV_F(AdIDs, FBNativeLoadingID_Custom));
    fallback("FBNative_Exit_CustomID", "FBNativeExitID", KZV_F(AdIDs, FBNativeExitID_Custom));
    fallback("FBNative_Fail_CustomID", "FBNativeFailID", KZV_F(AdIDs, FBNativeFailID_Custom));
    fallback("FBNative_Pause_CustomID", "FBNativePauseID", KZV_F(AdIDs, FBNativePauseID_Custom));
    fallback("FBNative_Success_CustomID", "FBNativeSuccessID",
             KZV_F(AdIDs, FBNativeSucessID_Custom));
    // From here on the fallbacks rest on FBInterestialID and AdmobInter, both required above, so a
    // missing variant simply takes the base ID.
    fallback("FBInterestial_CustomID", "FBInterestialID", KZV_F(AdIDs, FBInter_CustomID));
    fallback("FBInterestial_AllID", "FBInterestialID", KZV_F(AdIDs, FBInter_AllID));
    fallback("FBInterestial_ExitID", "FBInterestialID", KZV_F(AdIDs, FBInterExitID));
    fallback("FBInterestial_Exit_AllID", "FBInterestialID", KZV_F(AdIDs, FBInterExit_AllID));
    fallback("FBInterestial_Exit_CustomID", "FBInterestialID", KZV_F(AdIDs, FBInterExit_CustomID));
    fallback("FBInterestial_PanelID", "FBInterestialID", KZV_F(AdIDs, FBInterPanelID));
    fallback("FBInterestial_Panel_AllID", "FBInterestialID", KZV_F(AdIDs, FBInterPanel_AllID));
    fallback("FBInterestial_Panel_CustomID", "FBInterestialID",
             KZV_F(AdIDs, FBInterPanel_CustomID));
    fallback("AdmobInter_Custom", "AdmobInter", KZV_F(AdIDs, AdmobInter_CustomID));
    fallback("AdmobInter_High", "AdmobInter", KZV_F(AdIDs, AdmobInter_HighID));

    flag("FBLoadingFill", KZV_F(QuorvaneAds, FBloadingFill), false);
    flag("FBPanelFill", KZV_F(QuorvaneAds, FBpanelFill), false);
    flag("FBSplashFill", KZV_F(QuorvaneAds, FBSplashFill), false);
    flag("AD_RoundRobin", KZV_F(QuorvaneAds, Ad_RoundRobin), false);
    flag("AD_BigBanner", KZV_F(QuorvaneAds, AdmobBigBanner), false);
    // On unless the document turns it off, as are the Loading and Panel variants, whereas
    // AD_BigBanner itself is off when missing.
    flag("AD_BigBannerSplash", KZV_F(QuorvaneAds, AdmobBigBannerSplash), true);
    flag("AD_BigBannerLoading", KZV_F(QuorvaneAds, AdmobBigBannerLoading), true);
    flag("AD_BigBannerPanel", KZV_F(QuorvaneAds, AdmobBigBannerPanel), true);
    flag("AD_BannerRoundRobin", KZV_F(QuorvaneAds, BannerAd_RoundRobin), false);
    flag("AD_DailyReward", KZV_F(QuorvaneAds, AD_DailyRewardFlag), false);
    flag("AD_FullScreenHome", KZV_F(QuorvaneAds, AD_FullScreenHomeFlag), false);
    flag("AD_WelComeReward", KZV_F(QuorvaneAds, AD_WellcomeRewardFlag), false);
    flag("DisableStartApp", KZV_F(QuorvaneAds, AD_DisableStartApp), false);
    if (global) flag("LocalNativePopup", KZV_F(QuorvaneAds, NativeLocalFlag), true);
    // Has to follow the line above, which may just have changed the flag; for a Local document the
    // flag's present value decides.
    if (QuorvaneAds::NativeLocalFlag) popupList(true);
    text("NativeTitle", KZV_F(AdIDs, NativeTitle), StoreDefaults::kNativeTitle);
    text("NativeBodyText", KZV_F(AdIDs, NativeBodyText), StoreDefaults::kNativeBodyText);
    if (global) {
        flag("AD_NativePopup", KZV_F(QuorvaneAds, AD_NativePopupFlag), false);
        text("adDelay", KZV_F(AdIDs, AdDelayValue), StoreDefaults::kAdDelay);
    }
    flag("AD_VideoRoundRobin", KZV_F(QuorvaneAds, VideoAd_RoundRobin), false);
    flag("RatePanelMainD", KZV_F(QuorvaneAds, RatePanelMainD), false);
    flag("FBLevelFill", KZV_F(QuorvaneAds, FBLevelFill), false);
    flag("FBPauseFill", KZV_F(QuorvaneAds, FBPauseFill), false);
    flag("FBSucessFill", KZV_F(QuorvaneAds, FBSucessFill), false);
    flag("FBFailFill", KZV_F(QuorvaneAds, FBFailFill), false);
    flag("FBExitFill", KZV_F(QuorvaneAds, FBExitFill), false);
    flag("FBClickFill", KZV_F(QuorvaneAds, FBClickFill), false);
    text("FBClickFillAdjust", KZV_F(QuorvaneAds, FBClickFillAdjustSplash),
         StoreDefaults::kClickRateMissing);
    text("FBClickFillAdjustPanal", KZV_F(QuorvaneAds, FBClickFillAdjustPanal),
         StoreDefaults::kClickRateMissing);
    text("FBClickFillAdjustLoading", KZV_F(QuorvaneAds, FBClickFillAdjustLoading),
         StoreDefaults::kClickRateMissing);
    for (const StoreDefaults::NetworkOrder& o : StoreDefaults::kNetworkOrders) {
        auto v = attr(o.attribute);
        // Only a missing attribute takes the order from the defaults table; an empty one is passed
        // on as empty text.
        std::string order = v ? std::string(*v) : o.order;
        QuorvaneAds::setdata_orderstring(o.mp_id, order);
        // The placement id serves as the index in the reported name: placement 3 is reported as
        // "QuorvaneAds.ni[3]".
        note("QuorvaneAds.ni[" + std::to_string(o.mp_id) + "]", order);
    }
    flag("FBClickLoadingFill", KZV_F(QuorvaneAds, FBClickLoadingFill), false);
    flag("FBClickPanelFill", KZV_F(QuorvaneAds, FBClickPanelFill), false);
    flag("FBDelayFill", KZV_F(QuorvaneAds, FBDelayFill), true);
    flag("FBDelayLoadingFill", KZV_F(QuorvaneAds, FBDelayLoadingFill), true);
    flag("FBDelayPanelFill", KZV_F(QuorvaneAds, FBDelayPanelFill), true);
    flag("FB_BtnInterActableFill", KZV_F(QuorvaneAds, FBBtnInteractableFill), true);
    // The one flag that tells missing, empty and unrecognised values apart. Missing and empty warn
    // and give false; t is tested before f, so a value with both letters is true; a value with
    // neither, such as "1", leaves the flag unchanged.
    if (auto v = attr("OverrideFlag"); !v) {
        consoleWarning("OverrideFlag attribute not found");
        set(KZV_F(QuorvaneAds, OverrideFlag), false);
    } else if (v->empty()) {
        consoleWarning("OverrideFlag attribute have no value");
        set(KZV_F(QuorvaneAds, OverrideFlag), false);
    } else if (hasAny(*v, "tT")) {
        set(KZV_F(QuorvaneAds, OverrideFlag), true);
    } else if (hasAny(*v, "fF")) {
        set(KZV_F(QuorvaneAds, OverrideFlag), false);
    }
    set(KZV_F(QuorvaneAds, AdmobFill), flagValue(required("ADMobFill")));
}

// Both variants read the same attributes, NativePopupCount, NativeGameName<n> and NativeURL<n>;
// `local` only selects the fields and lists that receive them.
void Walker::popupList(bool local) {
    const std::string prefix = local ? "QuorvaneAds.LocalNativeGame" : "QuorvaneAds.NativeGame";
    int count = 0;
    // A missing count means 0, which empties both lists below.
    if (auto v = attr("NativePopupCount")) {
        std::optional<int> parsed = parseCount(*v);
        if (!parsed) throw Stop{"NativePopupCount", "not a decimal integer"};
        if (*parsed < 0) throw Stop{"NativePopupCount", "negative"};
        // Checked before the lists are sized, so an absurd count ends the walk instead of
        // allocating memory.
        if (*parsed > kMaxPopupCount)
            throw Stop{"NativePopupCount", "more than " + std::to_string(kMaxPopupCount)};
        count = *parsed;
    }
    if (local) {
        set(KZV_F(AdIDs, LocalNativePopupCount), count);
        consoleLog("AdIDs.LocalNativePopupCount = " + std::to_string(count));
    } else {
        set(KZV_F(AdIDs, NativePopupCount), count);
        consoleLog("AdIDs.NativePopupCount = " + std::to_string(count));
    }
    auto& names =
        local ? QuorvaneAds::LocalNativeGameNamePopupList : QuorvaneAds::NativeGameNamePopupList;
    auto& links =
        local ? QuorvaneAds::LocalNativeGameLinkPopupList : QuorvaneAds::NativeGameLinkPopupList;
    // Every slot starts as none, which keeps names and links aligned by index. With a count of 3
    // and NativeGameName1 missing, slot 1 stays none and NativeGameName2 still lands in slot 2.
    names.assign(static_cast<std::size_t>(count), std::nullopt);
    note(prefix + "NamePopupList", "[" + std::to_string(count) + " x (none)]");
    links.assign(static_cast<std::size_t>(count), std::nullopt);
    note(prefix + "LinkPopupList", "[" + std::to_string(count) + " x (none)]");
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // Numbering starts at 0: a count of 2 reads NativeGameName0 and NativeGameName1, and
        // attributes with higher numbers are ignored.
        const std::string nameAttr = "NativeGameName" + n, linkAttr = "NativeURL" + n;
        if (auto v = attr(nameAttr.c_str())) {
            set(names[i], prefix + "NamePopupList[" + n + "]", std::string(*v));
            consoleLog("NativeGameNamePopupList[" + n + "] = " + std::string(*v));
        }
        if (auto v = attr(linkAttr.c_str())) {
            set(links[i], prefix + "LinkPopupList[" + n + "]", std::string(*v));
            consoleLog("NativeGameLinkPopupList[" + n + "] = " + std::string(*v));
        }
    }
    // An empty list would give the distribution below the invalid range 0 to -1. The chosen name
    // and URL keep their earlier values in this case.
    if (count == 0) return;
    // One index serves both lists, so the name and link chosen belong to the same game; either may
    // be none if its attribute was missing.
    const auto pick = std::uniform_int_distribution<int>(0, count - 1)(popupRandom());
    if (local) {
        set(KZV_F(AdIDs, LocalNativeGameName), names[pick]);
        set(KZV_F(AdIDs, LocalNativeURL), links[pick]);
        consoleLog("TTTTTTTTTTTTTTTTTTTT   " + names[pick].value_or(""));
    } else {
        set(KZV_F(AdIDs, NativeGameName), names[pick]);
        set(KZV_F(AdIDs, NativeURL), links[pick]);
    }
}

// Appends each present URL whose game has a package name and is not installed.
void Walker::filteredList(std::vector<std::string>& list, std::string_view fieldName,
                          const std::vector<std::pair<const char*, OptString>>& urls) {
    for (const auto& [name, value] : urls) {
        // The values were read before this loop, so the name is set again here; otherwise an
        // exception would be blamed on the last attribute read.
        current_ = name;
        if (!value) continue;
        const std::string& url = *value;
        set(KZV_F(QuorvaneAds, GUR), url);
        // A URL with a dot somewhere but none after its last slash is refused: "a.b/icon" stops
        // the walk and "a.b/icon.gif" passes. Text without a slash, or without a dot, is not
        // judged here and goes on to GetProductName.
        const auto slash = url.rfind('/');
        if (slash != std::string::npos && url.find('.') != std::string::npos &&
            url.find('.', slash) == std::string::npos)
            throw Stop{name, "the file name of " + url + " has no extension"};
        OptString package = QuorvaneAds::GetProductName(url);
        if (!package || QuorvaneAds::isapppresent(*package)) continue;
        list.push_back(url);
        // The index is that of the entry just appended, so it counts accepted URLs and not
        // attributes.
        note(std::string(fieldName) + "[" + std::to_string(list.size() - 1) + "]", url);
    }
}

// Fills the online popup lists, the ten package fields and the promotion lists. The packages must
// be stored before the platform branch at the end, which reads them back through `packages`.
void Walker::promotionBlock() {
    consoleLog("NativeGameLinkPopupList    - - - - -XML AGlobal - - - - - - ");
    popupList(false);
    // Runs parallel to kPackageNames: index i must mean the same package in both arrays, since the
    // loop below pairs them.
    std::string* packages[10] = {&QuorvaneAds::PackageA, &QuorvaneAds::PackageB,
                                 &QuorvaneAds::PackageC, &QuorvaneAds::PackageD,
                                 &QuorvaneAds::PackageE, &QuorvaneAds::PackageF,
                                 &QuorvaneAds::PackageG, &QuorvaneAds::PackageH,
                                 &QuorvaneAds::PackageI, &QuorvaneAds::PackageJ};
    constexpr const char* kPackageNames[10] = {"PackageA", "PackageB", "PackageC", "PackageD",
                                               "PackageE", "PackageF", "PackageG", "PackageH",
                                               "PackageI", "PackageJ"};
    // All ten are required here, while a document that skips this block needs only PackageA to
    // PackageE.
    for (int i = 0; i < 10; ++i)
        set(*packages[i], std::string("QuorvaneAds.") + kPackageNames[i],
            required(kPackageNames[i]));

    // Collects the values in the order given and keeps missing ones as none, which filteredList
    // then skips.
    auto present = [this](std::initializer_list<const char*> names) {
        std::vector<std::pair<const char*, OptString>> out;
        for (const char* n : names) {
            auto v = attr(n);
            out.emplace_back(n, v ? OptString(std::string(*v)) : std::nullopt);
        }
        return out;
    };
    // filteredList only appends, so without this a second document would add to the entries of the
    // first.
    QuorvaneAds::arlistgif.clear();
    note("QuorvaneAds.arlistgif", "[]");
    filteredList(QuorvaneAds::arlistgif, "QuorvaneAds.arlistgif",
                 present({"GICONUR", "GICONUR_A", "GICONUR_B", "GICONUR_C", "GICONUR_D",
                          "GICONUR_E", "GICONUR_F", "GICONUR_G", "GICONUR_H", "GICONUR_I"}));
    QuorvaneAds::arlistfullinster.clear();
    note("QuorvaneAds.arlistfullinster", "[]");
    filteredList(QuorvaneAds::arlistfullinster, "QuorvaneAds.arlistfullinster",
                 present({"FullInsterUR_A", "FullInsterUR_B", "FullInsterUR_C", "FullInsterUR_D",
                          "FullInsterUR_E", "FullInsterUR_F", "FullInsterUR_G", "FullInsterUR_H",
                          "FullInsterUR_I", "FullInsterUR_J"}));
    if (onAndroid()) {
        QuorvaneAds::arlist.clear();
        note("QuorvaneAds.arlist", "[]");
        std::vector<std::pair<const char*, OptString>> urls;
        // On Android the package fields themselves go through the URL filter, so those already
        // installed or without a package name are left out.
        for (int i = 0; i < 10; ++i) urls.emplace_back(kPackageNames[i], *packages[i]);
        filteredList(QuorvaneAds::arlist, "QuorvaneAds.arlist", urls);
    } else {
        // Elsewhere the packages are copied unfiltered, each at its own position. The list is only
        // ever grown, so entries past the tenth survive.
        if (QuorvaneAds::arrpackages.size() < 10) QuorvaneAds::arrpackages.resize(10);
        for (int i = 0; i < 10; ++i)
            set(QuorvaneAds::arrpackages[i], "QuorvaneAds.arrpackages[" + std::to_string(i) + "]",
                *packages[i]);
    }
}

// Moves the document kind on after each element: Local becomes AGlobal at once, AGlobal becomes
// Global only while isadIDS_loadcounter is not 0, and Global stays.
void Walker::kindChange(XML kind) {
    auto setKind = [this](XML next) {
        currentXmlType() = next;
        // Uses the enumerator's value as an index, so the name table must follow the order of the
        // enum, starting at 0.
        note("Quorvanelocal.xmltype", fwEnumNames(next)[static_cast<int>(next)]);
    };
    if (kind == XML::Local) {
        setKind(XML::AGlobal);
        consoleLog("localadscomplete");
        LogPairedEvent("InGame XML Available");
    } else if (kind == XML::AGlobal && QuorvaneAds::isadIDS_loadcounter != 0) {
        // The counter that allowed this step is reset with it, so a later AGlobal document needs
        // it raised again.
        setKind(XML::Global);
        set(KZV_F(QuorvaneAds, isadIDS_loadcounter), 0);
        set(KZV_F(QuorvaneAds, quorvaneAdsSdk_initialized), false);
        consoleLog("Acount type complete");
        LogPairedEvent("Account XML Available");
    }
}

void Walker::element(const pugi::xml_node& ids) {
    ids_ = ids;
    // Read once and used for the whole element, because kindChange replaces the global value at
    // the end.
    const XML kind = currentXmlType();
    const bool idsAndAddresses = kind == XML::Local || kind == XML::Global;
    if (idsAndAddresses) identifierBlock(kind);

    const std::string backFill = required("BackFillEnabled");
    // Any t turns back fill on. Otherwise an n, or a kind other than Global, turns it off; a
    // Global value with neither letter, such as "0", keeps the current setting.
    if (hasAny(backFill, "tT"))
        set(KZV_F(QuorvaneAds, isBackFilledEnabled), true);
    else if (hasAny(backFill, "nN") || kind != XML::Global)
        set(KZV_F(QuorvaneAds, isBackFilledEnabled), false);

    // Builds one string with "*" between the five packages, for example "a*b*c*d*e". All five are
    // required whatever the kind and the back fill setting.
    std::string joined = required("PackageA");
    for (const char* name : {"PackageB", "PackageC", "PackageD", "PackageE"})
        joined += "*" + required(name);
    set(KZV_F(QuorvaneAds, CrossPromoPackages), joined);

    // Tests the attribute and not isBackFilledEnabled, so a setting kept from an earlier document
    // does not bring the promotion block in.
    if (kind != XML::Local && hasAny(backFill, "tT")) promotionBlock();

    // An AGlobal element skips these and the identifier block, so it can do without their required
    // attributes.
    if (idsAndAddresses) {
        set(KZV_F(AGameUtils, MORE_APPS_DN), required("DN"));
        set(KZV_F(AGameUtils, FLURRY_ID), required("FlurryID"));
        set(KZV_F(QuorvaneAds, UR), required("UR"));
        set(KZV_F(QuorvaneAds, AUR), required("AUR"));
    }
    // No attribute is being read from here on, so a later exception is reported without one.
    current_.clear();
    if (kind == XML::Global) {
        consoleLog("Globalxml type complete");
        LogPairedEvent("OnlineGame XML Available");
    }
    // Comes after every block, so a stopped element leaves the kind unchanged and the next
    // document is read as the same kind.
    kindChange(kind);
    // The optional is known to hold a value, as it was set earlier in this call.
    UtilsKzvSdk::Log(*QuorvaneAds::CrossPromoPackages);
}

// Runs once after the last IDs element, also when the document has none, but not when an element
// stopped the walk.
void Walker::finish() {
    current_.clear();
    QuorvaneAds::InitializeAllAdNetworks();
    note("prefs.StartAppID", display(AdIDs::StartAppID));
}

#undef KZV_F

// --- loading and the entry point ---

const char* markerLine(XML kind) {
    switch (kind) {
        case XML::Local:
            return "]]]]]]]]]]]]]]]]]]]]]]]]]]LLLOOOCCCAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]";
        case XML::Global:
            return "]]]]]]]]]]]]]]]]]]]]]]]]]]GGGLLLOOOBBBAAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]";
        // Leaves the switch for the shared return below, which also covers a value outside the
        // enumerators.
        case XML::AGlobal:
            break;
    }
    return "]]]]]]]]]]]]]]]]]]]]]]]]]   AACCOOUUNNTT ]]]]]]]]]]]]]]]]]]]]]]]]]]";
}

// Finds an element that carries an attribute twice, which XML does not allow (the reader takes
// the first); iterative, as documents may nest deeply.
class DuplicateAttributes : public pugi::xml_tree_walker {
  public:
    bool found = false;
    bool for_each(pugi::xml_node& node) override {
        if (node.type() != pugi::node_element) return true;
        // Emptied for each element, since the same name may appear on different elements; the
        // vector's storage is reused.
        names_.clear();
        for (pugi::xml_attribute a : node.attributes()) names_.emplace_back(a.name());
        // Sorting brings equal names together, so comparing neighbours finds a repeat without
        // testing every pair.
        std::sort(names_.begin(), names_.end());
        found = std::adjacent_find(names_.begin(), names_.end()) != names_.end();
        // Returning false ends the traversal at the first repeat, so `found` cannot be reset by a
        // later element.
        return !found;
    }

  private:
    std::vector<std::string_view> names_;
};

}  // namespace

// Works in two stages. Text that fails the XML checks returns before xmlObj or any field is
// touched; once the walk has begun, a failure leaves xmlObj and the fields set so far in place.
// The caller gets the outcome as a result with attribute and reason.
DocumentWalkResult walkConfigurationDocument(std::string_view text, const FieldObserver& observer) {
    auto doc = std::make_shared<pugi::xml_document>();
    // load_buffer parses its own copy, so the caller's text need not outlive this call.
    pugi::xml_parse_result parsed =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        return {false, "",
                std::string("not XML: ") + parsed.description() + " at offset " +
                    std::to_string(parsed.offset)};
    int roots = 0;
    // pugixml accepts several top-level elements, so the single root that XML demands is checked
    // by hand; other node types do not count.
    for (pugi::xml_node n = doc->first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) ++roots;
    if (roots != 1)
        return {false, "",
                roots == 0 ? "not XML: no root element" : "not XML: several root elements"};
    DuplicateAttributes duplicates;
    doc->traverse(duplicates);
    if (duplicates.found) return {false, "", "not XML: an element repeats an attribute"};
    // Replaced only after all checks have passed; until then the previous document stays
    // available.
    QuorvaneAds::xmlObj = doc;

    Walker walker(observer);
    try {
        consoleLog(markerLine(currentXmlType()));
        // The kind can change between elements: in a document read as Local, a second IDs element
        // is already handled as AGlobal.
        for (pugi::xml_node ids : doc->document_element().children("IDs")) walker.element(ids);
        walker.finish();
    } catch (const Stop& stop) {
        // Stop does not derive from std::exception, so it needs its own handler; it carries the
        // attribute itself, while other exceptions are paired with the walker's current one.
        return {false, stop.attribute, stop.reason};
    } catch (const std::exception& e) {
        return {false, walker.current(), e.what()};
    }
    return {true, "", ""};
}

}  // namespace KzvAdSdk
