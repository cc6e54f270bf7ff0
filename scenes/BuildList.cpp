/*
 * Fills the scene manager by passing it to one registration function per group of scenes; no index
 * or name is chosen here.
 */
#include "scenes/BuildList.h"

#include "scenes/ConsentScene.h"
#include "scenes/InhouseScenes.h"
#include "scenes/MenuScenes.h"
#include "scenes/PlayScreenScene.h"
#include "scenes/SplashScene.h"

namespace scenes {

void registerBuildList(qel::SceneManager& manager) {
    registerConsentScene(manager);
    registerSplashScene(manager);
    registerInhouseScenes(manager);
    registerMenuScenes(manager);
    registerPlayScreens(manager);
}

}  // namespace scenes
