#include "ads/links/gameplay_ad_link.h"

#include "platform/core/register.h"

// Class-wide state only: the steps the ad layer installed before start-up are what every
// restore puts back.
FW_REGISTER(GameplayAdLink, "GameplayAdLink") {
    r.classState("callAdWarning", &GameplayAdLink::callAdWarning);
    r.classState("hideBigBanner", &GameplayAdLink::hideBigBanner);
    r.classState("requestSmartBanner", &GameplayAdLink::requestSmartBanner);
}
