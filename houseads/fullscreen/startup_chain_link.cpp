#include "houseads/fullscreen/startup_chain_link.h"

#include "platform/core/register.h"

// Class-wide state only: the hooks go back to empty with every class-wide restore.
FW_REGISTER(StartupChainLink, "StartupChainLink") {
    r.classState("continueStartupChain", &StartupChainLink::continueStartupChain);
    r.classState("showWaitingNativePanel", &StartupChainLink::showWaitingNativePanel);
    r.classState("markStartAppShown", &StartupChainLink::markStartAppShown);
}
