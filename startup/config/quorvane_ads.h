#pragma once
// The ad kit's configuration store: feature flags, fill and round-robin switches, the network
// order table, the promotion lists, the server addresses and the intake state of the
// configuration documents. Process-wide; every cold start begins from the defaults listed in
// quorvane_ads_fields.inc. Only the document walk, the transport and the boot controller write
// it; every ad component reads it.
//
// setConfig, init, GetProductName, isapppresent, getUniqueID, getaddsurlpackage,
// InitializeAllAdNetworks and VideoAdRewardedEvent are defined, and registered, with the
// transport (startup/transport/); this header only declares them, so nothing here references
// them until that code is linked.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "startup/config/ad_ids.h"
#include "startup/config/ad_network_order.h"
#include "startup/config/iuser_incentivized_callback.h"

namespace pugi {
class xml_document;
}
class NetworkHandler;

namespace KzvAdSdk {

class QuorvaneAds {
  public:
#define KZV_FIELD(Type, Name, ...) \
    static inline Type Name = std::type_identity_t<Type>(__VA_ARGS__);
#define KZV_HIDDEN KZV_FIELD
#include "startup/config/quorvane_ads_fields.inc"
#undef KZV_HIDDEN
#undef KZV_FIELD

    // --- document intake (document_parser.h has the walk itself) ---

    // Parses a decrypted document of the current kind with no guard: dataObj = text, then the
    // walk. False when the text is not XML or the walk stopped; fields it reached keep their
    // new values, the rest their previous ones.
    static bool temp_parsingxml(std::string text);
    // Takes a decrypted server document: skipped while HaltEverything, a no-op once a document
    // has been read (isDataRead, cleared for the global kind), else parsed as temp_parsingxml.
    // False when it was parsed and failed.
    static bool setDataObj(std::string text);
    // Walks dataObj under the current kind; false when it is none, not XML, or the walk stopped.
    static bool ParseJson();
    // Replaces the order entries of placement mp_id with one entry per ","-separated token.
    static void setdata_orderstring(int mp_id, std::string settempadorderstring);

    // --- transport and SDK utilities (defined in startup/transport/) ---

    // Starts the request of the current kind, or marks the store offline (HaltEverything).
    static void setConfig(bool debug, std::string packageName, std::string appName,
                          std::string appBundleVersion, NetworkHandler* handler,
                          int screenOrientation);
    // Records a request's outcome (counter 2 with a text, 1 without) and takes the text.
    static void init(std::optional<std::string> text);
    // Package name of a promotion URL (its file name without the last extension), or none: no
    // "/" or no "." in the text, or a name that is not a plain file name. A file name without
    // any "." is the caller's error to detect (the document walk stops there).
    static std::optional<std::string> GetProductName(const std::string& url);
    // True when the app with this package name is installed (always false off Android).
    static bool isapppresent(const std::string& packageName);
    // The per-install identifier, fixed at its first use on the device.
    static std::string getUniqueID();
    // A uniformly random entry of arrpackages (none while it was never filled).
    static std::optional<std::string> getaddsurlpackage();
    // Stores StartAppID under the preference "StartAppID".
    static void InitializeAllAdNetworks();
    // Notifies callbackObj that a rewarded video was watched.
    static void VideoAdRewardedEvent(int amount);
};

// Puts every field of AdIDs, QuorvaneAds and AGameUtils, and the current document kind, back
// to their defaults, as at a cold start.
void resetConfigurationStore();

}  // namespace KzvAdSdk
