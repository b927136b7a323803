#pragma once
// The ad steps a level's outcome takes (the ad-loading overlay and the banners), asked for by
// gameplay, which does not build on the ad layer. The ad layer installs them when it is linked
// into the program; a step left empty logs "Ads Not Initialized", as a step whose ad manager is
// missing does. Plain function pointers, so they are set before any dynamic initialiser runs.

#include "platform/core/world.h"

struct GameplayAdLink {
    enum class Warning { Gameplay, Selection };  // The overlay's GP and SELECTION types.

    using Warn = void (*)(Warning type);
    using Step = void (*)();

    static inline Warn callAdWarning = nullptr;       // The overlay's CallAdWarning.
    static inline Step hideBigBanner = nullptr;       // HideBigBanner of AdCallingHelper.
    static inline Step requestSmartBanner = nullptr;  // The AdMob adapter's smart banner.

    static void warn(Warning type) {
        if (callAdWarning)
            callAdWarning(type);
        else
            notInitialized();
    }
    static void hideBig() { run(hideBigBanner); }
    static void requestSmart() { run(requestSmartBanner); }

  private:
    static void run(Step step) {
        if (step)
            step();
        else
            notInitialized();
    }
    static void notInitialized() { fw::World::current().log().error("Ads Not Initialized"); }
};
