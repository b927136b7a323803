#include "ads/adapters/native_panel_link.h"

#include "platform/core/register.h"

// Class-wide state only: the hooks go back to empty with every class-wide restore, and the
// panels may no longer request ads.
FW_REGISTER(NativePanelLink, "NativePanelLink") {
    r.classState("panelsMayRequest", &NativePanelLink::panelsMayRequest);
    r.classState("setAdmobFail", &NativePanelLink::setAdmobFail);
    r.classState("fbFail", &NativePanelLink::fbFail);
    r.classState("showGif", &NativePanelLink::showGif);
    r.classState("startReadyToNative", &NativePanelLink::startReadyToNative);
}
