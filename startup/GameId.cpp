/*
 * Logs the scene's prefix, then stores it, replacing the one an earlier run left.
 */
#include "startup/GameId.h"

#include "platform/engine/Log.h"
#include "platform/settings/Settings.h"

void GameId::awake() {
    qel::Log::write(gameid);
    qel::Settings::SetString("GameId", gameid);
}
