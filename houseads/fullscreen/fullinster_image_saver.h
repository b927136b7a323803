#pragma once
// Caches every house full-screen picture of the configuration on the device, one after the
// other, once per process: P + "%fullinster" + ".png" in the persistent-data folder, the bytes
// as downloaded. `is_firstAvailable` says the first picture is cached (every opener checks it),
// `is_iterationdone` that all are. It lives on the boot scene's GIF handler object, so it starts
// when the start-up ad step activates that object, after the documents filled the store.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

class FuLLInster_ImageSaver : public fw::Component {
  public:
    static inline fw::Ref<FuLLInster_ImageSaver> instance;
    static FuLLInster_ImageSaver* live();  // `instance`, found again when it reads empty.

    std::string fullinster_key = "%fullinster";
    std::string url;
    std::string tempaddpackage;
    int iterateicon = 0;
    bool is_firstAvailable = false;
    bool is_iterationdone = false;

    void onCreate() override;  // Becomes `instance`; survives scene changes; answers the fallback.
    void onStart() override;   // Clears both flags and starts the walk.

    // Caches the entry at `iterateicon`, or ends the walk.
    void load_fullinsterimage();
    fw::Routine Temp_atbackend_GetAddPackage();

    // The cache file of a package in this folder.
    static std::string cacheFile(const std::string& dataDir, const std::string& package);
};
