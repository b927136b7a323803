// Installs the boot controller's steps that the transport and the house ads reach through
// BootLink. Nothing references this file: the start-up library is linked whole, so its
// initialiser runs in every program that has a boot controller to offer.

#include <stdexcept>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "startup/boot/quorvanelocal.h"
#include "startup/transport/boot_link.h"

namespace {

Quorvanelocal& controller() {
    Quorvanelocal* b = Quorvanelocal::Quorvanelocal_ins.get();
    if (!b) throw std::runtime_error("no boot controller");
    return *b;
}

[[maybe_unused]] const bool kInstalled = [] {
    BootLink::hidePopupPanels = [] {
        Quorvanelocal* b = Quorvanelocal::Quorvanelocal_ins.get();
        if (!b) return false;
        fw::setActive(b->NativePopup, false);
        fw::setActive(b->panelhomead, false);
        return true;
    };
    BootLink::hideHomePanel = [] {
        if (Quorvanelocal* b = Quorvanelocal::Quorvanelocal_ins.get())
            fw::setActive(b->panelhomead, false);
    };
    BootLink::showStartApp = [] { controller().ShowStartApp(); };
    BootLink::showNativePanel = [] { controller().laodfbantivead(); };
    BootLink::homeAdOpened = [] { Quorvanelocal::admanagercreated = false; };
    BootLink::startAppSkipped = [] { Quorvanelocal::ShowstartAppFlag = "no"; };
    BootLink::armStartupAds = [] { Quorvanelocal::fourthcheck = true; };
    BootLink::extendDeadline = [](fw::World& world, float seconds) {
        fw::GameObject* camera = world.findWithTag("MainCamera");
        Quorvanelocal* boot = camera ? camera->getComponent<Quorvanelocal>() : nullptr;
        if (boot) boot->setnextscentimer(seconds);
        return boot != nullptr;
    };
    return true;
}();

}  // namespace
