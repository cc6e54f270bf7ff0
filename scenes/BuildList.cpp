#include "scenes/BuildList.h"

#include "scenes/InhouseScenes.h"

namespace scenes {

void registerBuildList(qel::SceneManager& manager) {
    registerInhouseScenes(manager);
}

}  // namespace scenes
