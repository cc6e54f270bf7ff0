/*
 * Describes the game to the hosts, with its asset and launch folders taken from build-time macros,
 * and hands it to HostedGame once the variant is installed.
 */
#include "app/TargetShooter.h"

#include "app/HostedGame.h"
#include "scenes/BuildList.h"
#include "scenes/Variant.h"

namespace app {

qel::host::Game targetShooter() {
    qel::host::Game game;
    game.program = "qel-game";
    game.description =
        "qel-game: the target-shooting game and its ad SDK.\n"
        "Opens a window when a display is available; --headless runs the same scenes on a\n"
        "virtual clock and can write every observable act to a timeline (JSON Lines).";
    game.windowTitle = "QEL Target Shooter";
    // Stored, not called: filling in the description registers no scenes.
    game.registerScenes = scenes::registerBuildList;
    game.assetDir = QEL_ASSET_DIR;
    game.launchDir = QEL_ASSET_SERVER_DIR;
    return game;
}

void useTargetShooter() {
    scenes::installVariant();
    HostedGame::set(targetShooter());
}

}  // namespace app
