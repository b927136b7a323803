#include "startup/transport/boot_link.h"

#include "platform/core/register.h"

// Class-wide state only: the steps the boot installed before start-up are what every restore
// puts back.
FW_REGISTER(BootLink, "BootLink") {
    r.classState("hidePopupPanels", &BootLink::hidePopupPanels);
    r.classState("hideHomePanel", &BootLink::hideHomePanel);
    r.classState("showStartApp", &BootLink::showStartApp);
    r.classState("showNativePanel", &BootLink::showNativePanel);
    r.classState("homeAdOpened", &BootLink::homeAdOpened);
    r.classState("startAppSkipped", &BootLink::startAppSkipped);
    r.classState("armStartupAds", &BootLink::armStartupAds);
    r.classState("extendDeadline", &BootLink::extendDeadline);
}
