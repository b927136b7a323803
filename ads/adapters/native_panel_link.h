#pragma once
// What the AdMob adapter tells the Audience Network native panel when the big banner beside it
// fails to load. The panel installs these hooks when it comes into the game; until then they are
// empty and every call here does nothing, so the adapter works without a panel.

#include <functional>

namespace fw {
class Component;
}

struct NativePanelLink {
    // The panels may request ads (NativeAdTest's class-wide `native_Start`): set by the main
    // menu's ad host and the start-up ad step, read by every panel.
    static inline bool panelsMayRequest = false;

    static inline std::function<void()> setAdmobFail;  // The panel's `admobFail` = true.
    static inline std::function<bool()> fbFail;        // The panel's Audience Network ad failed.
    static inline std::function<void()> showGif;       // The panel shows its GIF fallback.
    // Starts the panel's `ReadyToNative` routine on `runner` (the adapter's component).
    static inline std::function<void(fw::Component& runner)> startReadyToNative;

    // The big banner failed: admobFail, then the GIF when the Audience Network ad failed too,
    // else the panel's wait for its native ad. Nothing without hooks.
    static void bigBannerFailed(fw::Component& runner) {
        if (setAdmobFail) setAdmobFail();
        if (fbFail && fbFail()) {
            if (showGif) showGif();
        } else if (startReadyToNative) {
            startReadyToNative(runner);
        }
    }
};
