/*
 * Fills the disk cache of full-screen house pictures, one list entry after another, from an object
 * that outlives scene changes. load_fullinsterimage steps over entries already on disk and starts
 * a routine for the first missing one; the routine downloads and writes it, moves iterateicon on
 * and calls load_fullinsterimage again, so the walk has one download running at a time. The ad
 * controller reads is_firstAvailable and is_iterationdone to know which entries it may pick.
 */
#include "houseads/fullscreen/fullinster_image_saver.h"

#include <exception>
#include <optional>

#include "ads/mediation/house_ad_sources.h"
#include "houseads/fullscreen/fullinster_image_controller.h"
#include "houseads/house_ad_files.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/net/http.h"
#include "startup/config/quorvane_ads.h"

using KzvAdSdk::QuorvaneAds;

FuLLInster_ImageSaver* FuLLInster_ImageSaver::live() {
    if (FuLLInster_ImageSaver* s = instance.get()) return s;
    fw::World* world = fw::World::currentOrNull();
    if (!world) return nullptr;
    FuLLInster_ImageSaver* found = world->findObjectOfType<FuLLInster_ImageSaver>();
    // The search result is kept, so later calls skip the search while that saver lives.
    instance = found;
    return found;
}

std::string FuLLInster_ImageSaver::cacheFile(const std::string& dataDir,
                                             const std::string& package) {
    // Package "com.example.game" in "/data" gives "/data/com.example.game%fullinster.png". The
    // suffix is a literal here, so changing the fullinster_key field does not change the path.
    return dataDir + "/" + package + "%fullinster" + ".png";
}

void FuLLInster_ImageSaver::onCreate() {
    instance = this;
    world().dontDestroyOnLoad(gameObject());
    // A fixed answer a scenario gave (HouseAdSources.AnswerFullScreenImage) stays in force.
    if (!HouseAdSources::firstFullScreenAvailable)
        HouseAdSources::firstFullScreenAvailable = [] {
            // The saver is looked up at each call instead of being captured, so the function holds
            // no pointer that could outlive it; with no saver the answer is false.
            FuLLInster_ImageSaver* s = live();
            return s && s->is_firstAvailable;
        };
    FullInster_ImageController::LinkHouseAdSources();
}

void FuLLInster_ImageSaver::onStart() {
    is_firstAvailable = false;
    is_iterationdone = false;
    load_fullinsterimage();
}

void FuLLInster_ImageSaver::load_fullinsterimage() {
    try {
        for (;;) {
            if (!world().device().isAndroid()) return;
            if (!QuorvaneAds::isBackFilledEnabled || QuorvaneAds::arlistfullinster.empty()) return;
            // The sign is tested before the cast, because a negative index would turn into a huge
            // unsigned one. With three entries, index 3 ends the walk and opens the whole list to
            // the controller's random choice.
            if (iterateicon < 0 ||
                static_cast<std::size_t>(iterateicon) >= QuorvaneAds::arlistfullinster.size()) {
                is_iterationdone = true;
                return;
            }
            url = QuorvaneAds::arlistfullinster[static_cast<std::size_t>(iterateicon)];
            const std::optional<std::string> package = QuorvaneAds::GetProductName(url);
            tempaddpackage = package.value_or("");
            if (!package || !houseads::isPlainFileName(*package)) {
                // No file name to cache it under: the walk stops as after a failed download.
                world().log().info("Internet not connected-- couldnot find icon");
                return;
            }
            // Cached entries are walked through in the same frame, without a routine.
            if (!houseads::fileExists(cacheFile(world().persistentDataPath(), tempaddpackage))) {
                startRoutine(Temp_atbackend_GetAddPackage(), "Temp_atbackend_GetAddPackage");
                return;
            }
            // Only entry 0 sets this, as it is the one the controller shows while the walk is
            // unfinished.
            if (iterateicon == 0) is_firstAvailable = true;
            ++iterateicon;
        }
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

fw::Routine FuLLInster_ImageSaver::Temp_atbackend_GetAddPackage() {
    // Built before the first wait, so the file name stays the one for this download even if the
    // field changes meanwhile.
    const std::string path = cacheFile(world().persistentDataPath(), tempaddpackage);
    auto request = world().http().get(url);
    co_await fw::wait::request(request);
    if (!request->error().empty()) {
        world().log().info("Internet not connected-- couldnot find icon");
        // The index stays where it is and is_iterationdone stays false, so the controller keeps to
        // entry 0.
        co_return;
    }
    if (!houseads::writeFileAtomically(path, request->bytes())) {
        world().log().warning("House picture not written: " + path);
        co_return;
    }
    // Reached only once the file is written, which keeps the rule that the walk passes an entry
    // only when its file exists.
    if (iterateicon == 0) is_firstAvailable = true;
    ++iterateicon;
    load_fullinsterimage();
}

FW_REGISTER(FuLLInster_ImageSaver, "FuLLInster_ImageSaver") {
    r.staticField("instance", &FuLLInster_ImageSaver::instance);
    r.field("fullinster_key", &FuLLInster_ImageSaver::fullinster_key);
    r.field("url", &FuLLInster_ImageSaver::url);
    r.field("tempaddpackage", &FuLLInster_ImageSaver::tempaddpackage);
    r.field("iterateicon", &FuLLInster_ImageSaver::iterateicon);
    r.field("is_firstAvailable", &FuLLInster_ImageSaver::is_firstAvailable);
    r.field("is_iterationdone", &FuLLInster_ImageSaver::is_iterationdone);
    r.op("load_fullinsterimage", &FuLLInster_ImageSaver::load_fullinsterimage);
    r.routine("Temp_atbackend_GetAddPackage", &FuLLInster_ImageSaver::Temp_atbackend_GetAddPackage);
}
