/*
 * Schedules the removal once, at creation, so deadTime has to be set before onCreate runs.
 */
#include "presentation/effects/ftbl_dead_time.h"

#include "platform/core/register.h"
#include "platform/core/world.h"

FW_REGISTER(FTBL_DeadTime, "FTBL_DeadTime") {
    r.field("deadTime", &FTBL_DeadTime::deadTime);
}

void FTBL_DeadTime::onCreate() {
    world().destroy(gameObject(), deadTime);
}
