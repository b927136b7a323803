#pragma once
// What a closed or clicked house full-screen ad tells the boot's start-up ad sequence and the
// native panel. The start-up sequence and the panel install these hooks; until then they are
// empty and each call does nothing, so the house ad closes cleanly without them.

#include <functional>

struct StartupChainLink {
    // The start-up splash chain after the ad: the native panel (laodfbantivead) when start-up
    // splashes are off or one was already requested, else the splash (ShowStartFun).
    static inline std::function<void()> continueStartupChain;
    // Shows the native panel that waited for the house ad, when one waits and its panel
    // placement is active.
    static inline std::function<void()> showWaitingNativePanel;
    // ShowstartAppFlag = "yes".
    static inline std::function<void()> markStartAppShown;

    static void startupChain() {
        if (continueStartupChain) continueStartupChain();
    }
    static void nativePanel() {
        if (showWaitingNativePanel) showWaitingNativePanel();
    }
    static void startAppShown() {
        if (markStartAppShown) markStartAppShown();
    }
};
