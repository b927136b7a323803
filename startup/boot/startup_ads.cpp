// The start-up ad step and the icon pre-load chain of the boot controller.

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/base/atomic_file.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/net/http.h"
#include "startup/boot/quorvanelocal.h"
#include "startup/config/quorvane_ads.h"

using KzvAdSdk::QuorvaneAds;

void Quorvanelocal::loadstart_upads() {
    if (!fourthcheck) return;
    fourthcheck = false;
    // The ad manager, analytics start and the start-up ad decision join this step with the ad
    // subsystem; until then the step only marks that it ran.
    world().log().info("Start-up ad step");
}

void Quorvanelocal::loadAddsicon() {
    try {
        for (;;) {
            std::optional<std::string> entry;
            if (world().device().isAndroid()) {
                if (!QuorvaneAds::isBackFilledEnabled || QuorvaneAds::arlist.empty()) return;
                if (iterateicon < 0 ||
                    static_cast<std::size_t>(iterateicon) >= QuorvaneAds::arlist.size())
                    return;
                entry = QuorvaneAds::arlist[static_cast<std::size_t>(iterateicon)];
            } else {
                if (iterateicon < 0 ||
                    static_cast<std::size_t>(iterateicon) >= QuorvaneAds::arrpackages.size())
                    return;
                entry = QuorvaneAds::arrpackages[static_cast<std::size_t>(iterateicon)];
            }
            url = entry;
            tempaddpackage = entry ? QuorvaneAds::GetProductName(*entry) : std::nullopt;
            // An entry the documents never filled, or one without a usable package name, has no
            // icon to cache: the chain moves on to the next one.
            if (url && tempaddpackage) break;
            ++iterateicon;
        }
        startRoutine(Temp_atbackend_GetAddPackage(), "Temp_atbackend_GetAddPackage");
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

fw::Routine Quorvanelocal::Temp_atbackend_GetAddPackage() {
    if (!url || !tempaddpackage) co_return;
    const std::string path = world().persistentDataPath() + "/" + *tempaddpackage + ".png";
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        co_await fw::wait::frame();
    } else {
        auto request = world().http().get(*url, fw::BodyKind::Picture);
        co_await fw::wait::request(request);
        if (!request->error().empty()) {
            world().log().info("Internet not connected-- couldnot find icon");
            co_return;
        }
        // Through a temporary name, so that a cut-short write never stands as the cached icon
        // (the cache never replaces a file).
        if (!fw::writeFileAtomically(path, request->bytes()))
            world().log().warning("Icon not cached: " + path);
    }
    ++iterateicon;
    loadAddsicon();
}
