/*
 * Describes the game to the ad SDK and to the hosts from its build settings. Building the
 * description registers no scene; that happens only when its callback is called with a scene
 * manager.
 */
#include "Balloons.h"

#include "BalloonsSettings.h"
#include "MenuScreen.h"
#include "Round.h"
#include "platform/engine/SceneManager.h"
#include "qel/ads/Ads.h"
#include "qel/ads/Scenes.h"

namespace balloons {

void setIdentity() {
    qel::ads::setIdentity({.gameId = BALLOONS_GAME_ID,
                           .packageName = BALLOONS_PACKAGE_NAME,
                           .passPhrase = BALLOONS_PASS_PHRASE});
}

qel::host::Game game() {
    // Designated initialisers must keep the order in which the struct declares its fields.
    return {.program = "balloons",
            .description =
                "balloons: Balloon Pop, a game on the QEL ad SDK.\n"
                "Opens a window when a display is available; --headless runs it on a virtual clock.",
            .version = BALLOONS_VERSION,
            .windowTitle = "Balloon Pop",
            .registerScenes =
                [](qel::SceneManager& scenes) {
                    qel::ads::registerScenes(scenes);
                    scenes.registerScene(kMenuScene, "Menu", buildMenu);
                    // The menu's Play button loads the round by this same constant, so index and
                    // builder must stay paired.
                    scenes.registerScene(kRoundScene, "Round", buildRound);
                },
            .assetDir = BALLOONS_ASSET_DIR,
            .launchDir = BALLOONS_LAUNCH_DIR};
}

}  // namespace balloons
