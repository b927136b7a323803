#pragma once
// The process's GIF promotion handler: walks the configured GIF addresses once, reads the GIFs
// cached on the device (one PNG frame per engine frame) and downloads and decodes the others
// (the engine's GIF service decodes in slices per frame), keeps every GIF in its store and
// serves random GIFs to the views. Reads and downloads run one at a time each (the two busy
// flags), but a read and a download may overlap. Its object (the boot scene's GIF handler
// object) survives scene changes; the mediation fallback counts its GIFs (HouseAdSources).
//
// Sections: class-wide state · instance state · lifecycle · store · routines.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "houseads/gif/my_gifs.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

class GifImageView;

class MyGifHandler : public fw::Component {
  public:
    // Pixels of cached frames decoded per engine frame (a 240 x 160 frame is 38,400: two).
    static constexpr std::size_t kCachedPixelsPerFrame = 32768;

    // --- class-wide state ---
    static inline fw::Ref<MyGifHandler> instance;  // Set when the component is created.
    // The live handler: `instance`, found again in the loaded scenes when it reads empty.
    static MyGifHandler* live();

    // --- instance state ---
    MyGifs Gifs;
    fw::Ref<GifImageView> LastGifCalledForDisplay;  // A view that asked while the store was empty.
    bool IsLoadingAnyFromPersistance = false;       // A cache read is running.
    bool IsLoadingAnyFromOuterSpace = false;        // A download and decode is running.
    std::vector<std::string> loadedGifs;            // Names in the store, in order (read-only).

    // --- lifecycle ---
    void onCreate() override;   // Becomes `instance`; survives scene changes; answers the fallback.
    void onStart() override;    // The loading loop over arlistgif.
    void onUpdate() override;   // Logs cache files that could not be written.
    void onDestroy() override;  // Waits for cache writes still running.

    // --- store ---
    void LoadNSaveAll(std::vector<std::string> addresses);  // Starts the loading loop.
    // A uniformly random stored GIF; with an empty store the view is remembered and served as
    // soon as a GIF is stored.
    std::shared_ptr<const MyGifManager> GetRandomGif(GifImageView& view);
    std::shared_ptr<const MyGifManager> GetRandomGif();  // None when the store is empty.
    bool IsEmpty() const { return Gifs.allGifs.empty(); }
    bool ExistInArray(const std::string& package) const { return Gifs.Stored(package); }
    std::shared_ptr<const MyGifManager> GetFromArray(const std::string& package) const;
    bool ExistInPersistantData(const std::string& package) const { return Gifs.Cached(package); }
    bool Exist(const std::string& package) const { return Gifs.Exists(package); }
    void SaveInListFromPersistantData(std::string package);  // Starts a cache read.
    void GetFromOuterSpace(std::string address);             // Starts a download.

    // --- routines ---
    fw::Routine LoadingLoop(std::vector<std::string> addresses);
    fw::Routine ReadFromPersistance(std::string package);
    fw::Routine DownloadFromOuterSpace(std::string address);

  private:
    void store(std::shared_ptr<MyGifManager> gif, bool writeCache);
    void serveRemembered(bool onlyWhenBlank);
};
