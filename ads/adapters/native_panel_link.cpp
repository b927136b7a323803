#include "ads/adapters/native_panel_link.h"

#include "platform/core/register.h"

// Class-wide state only: the hooks go back to empty with every class-wide restore.
FW_REGISTER(NativePanelLink, "NativePanelLink") {
    r.classState("setAdmobFail", &NativePanelLink::setAdmobFail);
    r.classState("fbFail", &NativePanelLink::fbFail);
    r.classState("showGif", &NativePanelLink::showGif);
    r.classState("startReadyToNative", &NativePanelLink::startReadyToNative);
}
