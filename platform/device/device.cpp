/*
 * Converts the platform and reachability enums to and from text, and implements the Device members
 * that check, search or forward rather than just store. Parsing a name that toString() gave for an
 * enumerator returns that enumerator; another spelling, including a different case, gives nullopt.
 */
#include "platform/device/device.h"

#include <cmath>

namespace fw {

std::string_view toString(Platform platform) {
    return platform == Platform::Android ? "android" : "desktop";
}

std::optional<Platform> parsePlatform(std::string_view name) {
    if (name == "android") return Platform::Android;
    if (name == "desktop") return Platform::Desktop;
    return std::nullopt;
}

std::string_view toString(Reachability reachability) {
    switch (reachability) {
        case Reachability::NotReachable:
            return "none";
        case Reachability::ReachableViaCarrierDataNetwork:
            return "carrier";
        case Reachability::ReachableViaLocalAreaNetwork:
            return "lan";
    }
    // Reached only by a value that is none of the enumerators, such as a cast integer.
    return "none";
}

std::optional<Reachability> parseReachability(std::string_view name) {
    if (name == "none") return Reachability::NotReachable;
    if (name == "carrier") return Reachability::ReachableViaCarrierDataNetwork;
    if (name == "lan") return Reachability::ReachableViaLocalAreaNetwork;
    return std::nullopt;
}

bool Device::isInstalled(std::string_view package) const {
    return installed_.contains(package);
}

void Device::installPackage(std::string package) {
    installed_.insert(std::move(package));
}

void Device::uninstallPackage(std::string_view package) {
    // The set's transparent comparator lets find() take the string_view without building a string.
    // A package that is not installed changes nothing.
    if (auto it = installed_.find(package); it != installed_.end()) installed_.erase(it);
}

void Device::setInstalledPackages(std::set<std::string, std::less<>> packages) {
    installed_ = std::move(packages);
}

bool Device::setScreenSize(int width, int height) {
    // Both are checked before either is stored, so a bad height cannot leave a new width beside
    // the old height.
    if (width <= 0 || height <= 0) return false;
    screenWidth_ = width;
    screenHeight_ = height;
    return true;
}

bool Device::setDpi(float dpi) {
    // Written as a negation so that NaN fails too, since comparing it with 0 is false; isfinite()
    // then turns away infinity.
    if (!(dpi > 0) || !std::isfinite(dpi)) return false;
    dpi_ = dpi;
    return true;
}

void Device::openURL(std::string_view url) {
    // Recorded first, so a handler finds its own URL in openedUrls(), and one it opens in turn is
    // listed after it.
    openedUrls_.emplace_back(url);
    // Called through a copy, and with a copy of the URL: the handler may replace itself or open
    // another URL, which grows the record.
    if (auto handler = urlHandler_) handler(std::string(url));
}

void Device::setUrlHandler(std::function<void(const std::string&)> handler) {
    urlHandler_ = std::move(handler);
}

}  // namespace fw
