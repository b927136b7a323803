// The request side of the configuration store: setConfig starts the request of the current
// document kind, init hands its outcome to the parser.

#include <stdexcept>

#include "platform/core/world.h"
#include "startup/cipher/string_cipher.h"
#include "startup/config/ad_ids.h"
#include "startup/config/agame_utils.h"
#include "startup/config/quorvane_ads.h"
#include "startup/transport/boot_link.h"
#include "startup/transport/network_handler.h"
#include "startup/transport/utils_kzv_sdk.h"

namespace KzvAdSdk {

void QuorvaneAds::setConfig(bool debug, std::string packageName, std::string appName,
                            std::string appBundleVersion, NetworkHandler* handler,
                            int screenOrientation) {
    fw::World* world = fw::World::currentOrNull();
    Current_ScreenOrientation = screenOrientation;
    if (world) world->log().info("KZV SDK::" + KZV_SDK_Version);
    // Measured afresh on each call; init reads the flag later and ignores a document while it is
    // set.
    HaltEverything = !UtilsKzvSdk::isInternetConnected();
    UtilsKzvSdk::isDebugOn = debug;
    if (HaltEverything) {
        // Offline, the counter goes to 1 and the call returns before the package name, app name
        // and bundle version are stored.
        isadIDS_loadcounter = 1;
        if (BootLink::hideHomePanel) BootLink::hideHomePanel();
        if (world) world->log().info("KZV SDK::Internet not Available. Dont Expect any ads.");
        return;
    }
    if (handler) {
        // Has to come before setPackage, which sends the request to whatever address the handler
        // holds.
        handler->seturl();
        // The qualifier is needed because the parameter hides the static member of the same name.
        QuorvaneAds::packageName = packageName;
        handler->setPackage(packageName);
    }
    AdIDs::AppName = std::move(appName);
    AdIDs::AppBundleID = std::move(appBundleVersion);
}

void QuorvaneAds::init(std::optional<std::string> text) {
    if (HaltEverything) return;
    if (!text) {
        // No text means the request brought no document; the counter gets the same value as in the
        // offline case.
        isadIDS_loadcounter = 1;
        return;
    }
    // Set before decrypting, so the counter already reads 2 when one of the steps below throws.
    isadIDS_loadcounter = 2;
    std::string why;
    auto plain = StringCipher::Decrypt(*text, AGameUtils::Cipher_Passwords(), &why);
    // The cipher's own reason goes into the message, which tells a decryption failure from a
    // parsing failure.
    if (!plain) throw std::runtime_error("the document does not decrypt: " + why);
    if (!setDataObj(*plain)) throw std::runtime_error("the document does not parse");
}

}  // namespace KzvAdSdk
