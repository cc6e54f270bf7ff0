#include "scenes/BuildList.h"

#include "qel/ads/Scenes.h"
#include "scenes/MenuScenes.h"
#include "scenes/PlayScreenScene.h"

namespace scenes {

void registerBuildList(qel::SceneManager& manager) {
    qel::ads::registerScenes(manager);
    registerMenuScenes(manager);
    registerPlayScreens(manager);
}

}  // namespace scenes
