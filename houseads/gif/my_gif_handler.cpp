/*
 * Fills an in-memory store of GIFs from the device cache or by download, and hands random ones to
 * views. `onStart` launches `LoadingLoop`, which passes addresses to `ReadFromPersistance` or
 * `DownloadFromOuterSpace` and waits while the busy flag of the needed kind is set. Both routes
 * end in `store`, which adds the GIF and serves a remembered view that is still blank. Whatever
 * ends a read or download must clear its flag, or the loop would wait forever at the next entry of
 * that kind. `onCreate` sets the cache folder and so has to come before any cache access.
 */
#include "houseads/gif/my_gif_handler.h"

#include <optional>

#include "ads/mediation/house_ad_sources.h"
#include "houseads/gif/gif_decode.h"
#include "houseads/gif/gif_image_view.h"
#include "houseads/gif/sliced_png_reader.h"
#include "houseads/house_ad_files.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/net/http.h"
#include "startup/config/quorvane_ads.h"
#include "startup/transport/kzv_random.h"

using KzvAdSdk::QuorvaneAds;

namespace {

// The request path of an address: the address itself when it is a web address, else a path
// inside the streaming assets. A relative path that climbs out of them (or an absolute one) is
// refused, so a configuration document cannot make the game read other files.
std::optional<std::string> requestPath(const std::string& address, const std::string& streaming) {
    if (address.rfind("http", 0) == 0) return address;
    // `front` needs a non-empty address, which `DownloadFromOuterSpace` checks before it calls
    // this. "promo/a.gif" passes, while "../a.gif" is refused, and so is "a..b.gif", because any
    // two dots in a row count.
    if (address.front() == '/' || address.find("..") != std::string::npos ||
        address.find(':') != std::string::npos)
        return std::nullopt;
    return streaming + "/" + address;
}

}  // namespace

MyGifHandler* MyGifHandler::live() {
    if (MyGifHandler* h = instance.get()) return h;
    fw::World* world = fw::World::currentOrNull();
    if (!world) return nullptr;
    // When the search finds nothing, `instance` stays empty and the next call searches again.
    MyGifHandler* found = world->findObjectOfType<MyGifHandler>();
    instance = found;
    return found;
}

void MyGifHandler::onCreate() {
    instance = this;
    LastGifCalledForDisplay.reset();
    Gifs.dataDir = world().persistentDataPath();
    world().dontDestroyOnLoad(gameObject());
    // Captures nothing and looks the handler up at each call, so the function can still be called
    // after this object is gone; it then answers 0 unless another handler is found.
    HouseAdSources::loadedGifCount = [] {
        MyGifHandler* h = live();
        return h ? h->Gifs.allGifs.size() : std::size_t{0};
    };
}

void MyGifHandler::onStart() {
    LoadNSaveAll(QuorvaneAds::arlistgif);
}

void MyGifHandler::onUpdate() {
    // Collecting also removes finished jobs from the writer, so this call in each update keeps its
    // job list from growing.
    for (const std::string& path : Gifs.writer.collectFailures())
        world().log().warning("Gif cache file not written: " + path);
}

void MyGifHandler::onDestroy() {
    Gifs.writer.waitAll();
}

void MyGifHandler::LoadNSaveAll(std::vector<std::string> addresses) {
    startRoutine(LoadingLoop(std::move(addresses)), "LoadingLoop");
}

std::shared_ptr<const MyGifManager> MyGifHandler::GetRandomGif(GifImageView& view) {
    if (IsEmpty()) {
        // One view is remembered at a time; a later request replaces an earlier one.
        LastGifCalledForDisplay = &view;
        return nullptr;
    }
    return GetRandomGif();
}

std::shared_ptr<const MyGifManager> MyGifHandler::GetRandomGif() {
    if (IsEmpty()) return nullptr;
    return Gifs.allGifs[kzvRandomIndex(Gifs.allGifs.size())];
}

std::shared_ptr<const MyGifManager> MyGifHandler::GetFromArray(const std::string& package) const {
    for (const auto& g : Gifs.allGifs)
        if (g->Name == package) return g;
    return nullptr;
}

void MyGifHandler::SaveInListFromPersistantData(std::string package) {
    startRoutine(ReadFromPersistance(std::move(package)), "ReadFromPersistance");
}

void MyGifHandler::GetFromOuterSpace(std::string address) {
    startRoutine(DownloadFromOuterSpace(std::move(address)), "DownloadFromOuterSpace");
}

// The frame list of `gif` is given up to `AddGif`, so the caller must not use those frames
// afterwards.
void MyGifHandler::store(std::shared_ptr<MyGifManager> gif, bool writeCache) {
    Gifs.AddGif(gif->Name, gif->ID, std::move(gif->MyGif), gif->LoopCount, gif->Width, gif->Height,
                writeCache);
    loadedGifs.push_back(Gifs.allGifs.back()->Name);
    // The loop serves a remembered view only while it still walks the list; a GIF that arrives
    // after its last step must reach a view that is still blank too.
    serveRemembered(true);
}

// The view stays remembered after it is served, so `onlyWhenBlank` is what keeps a newly stored
// GIF from replacing the one on show.
void MyGifHandler::serveRemembered(bool onlyWhenBlank) {
    GifImageView* view = LastGifCalledForDisplay.get();
    if (!view || !view->gameObject().activeInHierarchy() || IsEmpty()) return;
    if (onlyWhenBlank && view->MyGif) return;
    view->DisplayMyGif(GetRandomGif());
}

// `index` moves on once an entry is skipped or handed to a routine; on a busy flag the loop waits
// one engine frame and examines the same entry again. With two cached GIFs followed by an uncached
// one, the second read waits for the first to end, and the download then starts while the second
// read is still running.
fw::Routine MyGifHandler::LoadingLoop(std::vector<std::string> addresses) {
    std::size_t index = 0;
    while (index < addresses.size()) {
        const std::string address = addresses[index];
        const std::optional<std::string> package = QuorvaneAds::GetProductName(address);
        serveRemembered(false);
        if (!package || !houseads::isPlainFileName(*package)) {
            // No package name to store or cache it under: nothing to load for this entry.
            ++index;
            co_await fw::wait::frame();
            continue;
        }
        // Also handles a package listed twice. While its first entry is loading, the second waits
        // at the busy flag, and since the flag is cleared after storing, the next pass finds the
        // GIF here and skips it.
        if (ExistInArray(*package)) {
            ++index;
            co_await fw::wait::frame();
            continue;
        }
        if (ExistInPersistantData(*package)) {
            if (IsLoadingAnyFromPersistance) {
                co_await fw::wait::frame();
                continue;
            }
            // Set before the routine is started, so that a routine which ends at once clears the
            // flag afterwards and not beforehand.
            IsLoadingAnyFromPersistance = true;
            SaveInListFromPersistantData(*package);
            ++index;
            continue;
        }
        if (IsLoadingAnyFromOuterSpace) {
            co_await fw::wait::frame();
            continue;
        }
        world().log().info("get call from outer space");
        IsLoadingAnyFromOuterSpace = true;
        GetFromOuterSpace(address);
        ++index;
    }
}

fw::Routine MyGifHandler::ReadFromPersistance(std::string package) {
    // Checked again because a read can also be started directly, without the loop's own check.
    if (!Gifs.Cached(package)) {
        IsLoadingAnyFromPersistance = false;
        co_return;
    }
    const std::string base = houseads::gifCacheBase(Gifs.dataDir, package);
    const auto text = houseads::readFileText(houseads::gifDescriptionFile(base));
    const auto d = text ? houseads::parseGifDescription(*text) : std::nullopt;
    if (!d) {
        world().log().warning("Gif description unreadable: " + houseads::gifDescriptionFile(base));
        IsLoadingAnyFromPersistance = false;
        co_return;
    }
    // At most one frame file per engine frame, on the main thread, each decoded a slice of rows
    // per engine frame: the frames arrive on the same frame of every run (stepped runs
    // included), and no engine frame decodes much more than a promotion-sized frame.
    std::vector<fw::GifFrame> frames;
    for (int k = 0; k < d->frameCount; ++k) {
        co_await fw::wait::frame();
        auto bytes = houseads::readFileBytes(houseads::gifFrameFile(base, k));
        // A file that cannot be read costs just its own frame; the remaining frames close up, and
        // the GIF is dropped when none is left.
        if (!bytes) continue;
        houseads::SlicedPngReader reader(std::move(*bytes));
        while (!reader.step(kCachedPixelsPerFrame)) co_await fw::wait::frame();
        std::shared_ptr<fw::Texture> texture = reader.take();
        if (!texture) continue;
        texture->setFilterMode(fw::FilterMode::Point);
        const std::size_t taken = frames.size();
        frames.push_back({texture, taken < d->delays.size() ? d->delays[taken] : 0.0f});
    }
    if (!frames.empty()) {
        // Stored without writing the cache, since the frames have just come from it.
        store(std::make_shared<MyGifManager>(package, d->id, std::move(frames), d->frameCount,
                                             d->width, d->height),
              false);
    }
    IsLoadingAnyFromPersistance = false;
}

fw::Routine MyGifHandler::DownloadFromOuterSpace(std::string address) {
    if (address.empty()) {
        world().log().error("URL is nothing.");
        IsLoadingAnyFromOuterSpace = false;
        co_return;
    }
    const std::optional<std::string> path = requestPath(address, world().streamingAssetsPath());
    if (!path) {
        world().log().error(
            "File load error.\nnot a web address or a path in the streaming assets");
        IsLoadingAnyFromOuterSpace = false;
        co_return;
    }
    auto request = world().http().get(*path);
    co_await fw::wait::request(request);
    if (!request->error().empty()) {
        world().log().error("File load error.\n" + request->error());
        IsLoadingAnyFromOuterSpace = false;
        co_return;
    }
    const std::string package = QuorvaneAds::GetProductName(address).value_or("");
    // The callback may run after this handler is destroyed, so it holds a Ref and its own copy of
    // the package name instead of `this`.
    fw::Ref<MyGifHandler> self = this;
    // The routine ends here while decoding goes on, so the busy flag stays set until the callback
    // clears it. The next download therefore waits for this decode as well as for the transfer.
    houseads::decodeGifLater(
        world(), request->bytes(), [self, package](std::optional<fw::GifImage> image) {
            MyGifHandler* h = self.get();
            if (!h) return;
            if (!image || image->frames.empty()) {
                h->world().log().error("Gif texture get error.");
            } else {
                // Taken before the call below, which moves the frames away: the order in which
                // arguments are evaluated is not fixed, so asking for the size there could give 0.
                const int count = static_cast<int>(image->frames.size());
                h->store(std::make_shared<MyGifManager>(package, 0, std::move(image->frames), count,
                                                        image->width, image->height),
                         true);
            }
            // Reached after a failed decode as well as a good one, so a broken GIF does not hold
            // up the rest of the list.
            h->IsLoadingAnyFromOuterSpace = false;
        });
}

FW_REGISTER(MyGifHandler, "MyGifHandler") {
    r.staticField("instance", &MyGifHandler::instance);
    r.field("LastGifCalledForDisplay", &MyGifHandler::LastGifCalledForDisplay);
    r.field("IsLoadingAnyFromPersistance", &MyGifHandler::IsLoadingAnyFromPersistance);
    r.field("IsLoadingAnyFromOuterSpace", &MyGifHandler::IsLoadingAnyFromOuterSpace);
    r.field("loadedGifs", &MyGifHandler::loadedGifs);
    r.op("LoadNSaveAll", &MyGifHandler::LoadNSaveAll);
    r.op("IsEmpty", &MyGifHandler::IsEmpty);
    r.op("ExistInArray", &MyGifHandler::ExistInArray);
    r.op("ExistInPersistantData", &MyGifHandler::ExistInPersistantData);
    r.op("Exist", &MyGifHandler::Exist);
    r.op("SaveInListFromPersistantData", &MyGifHandler::SaveInListFromPersistantData);
    r.op("GetFromOuterSpace", &MyGifHandler::GetFromOuterSpace);
    r.routine("LoadingLoop", &MyGifHandler::LoadingLoop);
    r.routine("ReadFromPersistance", &MyGifHandler::ReadFromPersistance);
    r.routine("DownloadFromOuterSpace", &MyGifHandler::DownloadFromOuterSpace);
}
