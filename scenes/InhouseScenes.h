#pragma once
// The build-list entries of the in-house GIF scene and full-screen image scene (indices and names in
// inhouse/InhouseScenes.h).

#include "inhouse/InhouseScenes.h"

namespace qel {
class SceneManager;
}

namespace scenes {

void registerInhouseScenes(qel::SceneManager& manager);

}  // namespace scenes
