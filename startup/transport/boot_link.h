#pragma once
// What the transport and the house ads ask of the boot scene's controller (Quorvanelocal), which
// sits in the start-up layer above them. The boot installs these steps when its library is
// linked into the program; until then each is empty and the caller goes on as it does without a
// boot controller. Plain function pointers, so they are set before any dynamic initialiser runs.

namespace fw {
class World;
}

struct BootLink {
    // Hides the controller's NativePopup and panelhomead; false without a controller.
    static inline bool (*hidePopupPanels)() = nullptr;
    // Hides the controller's panelhomead; nothing without a controller.
    static inline void (*hideHomePanel)() = nullptr;
    // The controller's ShowStartApp / laodfbantivead; throw without a controller.
    static inline void (*showStartApp)() = nullptr;
    static inline void (*showNativePanel)() = nullptr;
    // The boot's class-wide flags: admanagercreated = false, ShowstartAppFlag = "no",
    // fourthcheck = true.
    static inline void (*homeAdOpened)() = nullptr;
    static inline void (*startAppSkipped)() = nullptr;
    static inline void (*armStartupAds)() = nullptr;
    // Moves the deadline of the controller on the "MainCamera" object of `world` out by
    // `seconds`; false when there is none.
    static inline bool (*extendDeadline)(fw::World& world, float seconds) = nullptr;
};
