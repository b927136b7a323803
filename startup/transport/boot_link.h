#pragma once
// What the transport and the house ads ask of the boot scene's controller (Quorvanelocal), which
// sits in the start-up layer above them. The boot installs these steps when its library is
// linked into the program; until then each is empty and the caller goes on as it does without a
// boot controller. Plain function pointers, so they are set before any dynamic initialiser runs.

namespace fw {
class World;
}

struct BootLink {
    using Step = void (*)();
    using Check = bool (*)();
    using Extension = bool (*)(fw::World& world, float seconds);

    // Hides the controller's NativePopup and panelhomead; false without a controller.
    static inline Check hidePopupPanels = nullptr;
    // Hides the controller's panelhomead; nothing without a controller.
    static inline Step hideHomePanel = nullptr;
    // The controller's ShowStartApp / laodfbantivead; throw without a controller.
    static inline Step showStartApp = nullptr;
    static inline Step showNativePanel = nullptr;
    // The boot's class-wide flags: admanagercreated = false, ShowstartAppFlag = "no",
    // fourthcheck = true.
    static inline Step homeAdOpened = nullptr;
    static inline Step startAppSkipped = nullptr;
    static inline Step armStartupAds = nullptr;
    // Moves the deadline of the controller on the "MainCamera" object of `world` out by
    // `seconds`; false when there is none.
    static inline Extension extendDeadline = nullptr;
};
