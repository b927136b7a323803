/*
 * Passes the build's identifier on through the preferences, where shippedFilePath later reads it
 * as a file-name prefix.
 */
#include "startup/boot/game_id.h"

#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"

FW_REGISTER(GameId, "GameId") {
    r.field("gameid", &GameId::gameid);
}

void GameId::onCreate() {
    world().log().info(gameid);
    world().prefs().setString("GameId", gameid);
}
