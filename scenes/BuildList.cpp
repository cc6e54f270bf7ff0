#include "scenes/BuildList.h"

#include "inhouse/InhouseScenes.h"
#include "scenes/MenuScenes.h"
#include "scenes/PlayScreenScene.h"
#include "sdk/GameIdentity.h"
#include "startup/ConsentScene.h"
#include "startup/SplashScene.h"

namespace scenes {

void registerBuildList(qel::SceneManager& manager) {
    GameIdentity::setGameId(QEL_GAME_ID);
    registerConsentScene(manager);
    registerSplashScene(manager);
    registerInhouseScenes(manager);
    registerMenuScenes(manager);
    registerPlayScreens(manager);
}

}  // namespace scenes
