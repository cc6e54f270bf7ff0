#include "scenes/BuildList.h"

#include "game/SoundSwitch.h"
#include "qel/ads/Scenes.h"
#include "scenes/MenuScenes.h"
#include "scenes/PlayScreenScene.h"
#include "scenes/Sounds.h"

namespace scenes {

void registerBuildList(qel::SceneManager& manager) {
    // A run starts here: the game's sounds have their recipes, and the player's sound switch holds from
    // the first sound on.
    Sounds::install();
    SoundSwitch::apply();
    qel::ads::registerScenes(manager);
    registerMenuScenes(manager);
    registerPlayScreens(manager);
}

}  // namespace scenes
