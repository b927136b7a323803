// The small utilities of the configuration store: package names of promotion addresses,
// installed apps, the install identifier, random promotions, rewards.

#include <stdexcept>

#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/prefs/preferences.h"
#include "startup/config/ad_ids.h"
#include "startup/config/quorvane_ads.h"
#include "startup/transport/install_clock.h"
#include "startup/transport/kzv_random.h"
#include "startup/transport/utils_kzv_sdk.h"

namespace KzvAdSdk {

namespace {

// A package name becomes a cache file name: nothing that leaves the folder or is not a name.
bool usableName(std::string_view name) {
    // Two dots in a row fail wherever they stand, so "a..b" is refused like "..", while the single
    // dots of "com.a.b" pass.
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    // Read as unsigned, bytes from 0x80 up pass the control-character test; as negative values
    // they would fall below 0x20 and be refused.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

// Takes the text between the last slash and the last dot: "host.x/p/com.a.b.png" gives "com.a.b".
// An address with no slash or no dot, or an unusable name, gives no value.
std::optional<std::string> QuorvaneAds::GetProductName(const std::string& url) {
    if (url.find('/') == std::string::npos || url.find('.') == std::string::npos)
        return std::nullopt;
    std::string file = url.substr(url.rfind('/') + 1);
    auto dot = file.rfind('.');
    // Reached when the dots stand only before the last slash, as in "host.x/icon"; callers must
    // expect this exception.
    if (dot == std::string::npos)
        throw std::invalid_argument("no file extension in the promotion address " + url);
    std::string name = file.substr(0, dot);
    if (!usableName(name)) return std::nullopt;
    return name;
}

bool QuorvaneAds::isapppresent(const std::string& package) {
    fw::World* world = fw::World::currentOrNull();
    if (!world || !world->device().isAndroid()) return false;
    return world->device().isInstalled(package);
}

std::string QuorvaneAds::getUniqueID() {
    fw::World& world = fw::World::current();
    // Empty text counts as not yet made, so the identifier is derived from the clock once and
    // later calls return the stored text.
    if (world.prefs().getString("getUniqueIDs").empty())
        world.prefs().setString("getUniqueIDs", installIdentifierText(installClock()()));
    return world.prefs().getString("getUniqueIDs");
}

std::optional<std::string> QuorvaneAds::getaddsurlpackage() {
    return arrpackages[kzvRandomIndex(arrpackages.size())];
}

void QuorvaneAds::InitializeAllAdNetworks() {
    // An unset identifier is stored as empty text, replacing an earlier value; without a world
    // nothing is written.
    if (fw::World* world = fw::World::currentOrNull())
        world->prefs().setString("StartAppID", AdIDs::StartAppID.value_or(""));
}

void QuorvaneAds::VideoAdRewardedEvent(int) {
    // The reward goes through callbackObj, so with none set the event is logged and dropped.
    if (!callbackObj) {
        UtilsKzvSdk::Log("CallbackObj is Null..User will not be rewarded.");
        return;
    }
    callbackObj->incentivizeUsers();
    UtilsKzvSdk::Log("The Video was successfully shown. User shall be rewarded.");
}

}  // namespace KzvAdSdk
