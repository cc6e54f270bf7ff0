#pragma once
// The build-list entries of the in-house GIF scene and full-screen image scene (indices and names in
// inhouse/InhouseScenes.h). Until its controller exists the GIF scene holds one object that closes the
// scene again on its first frame.

#include "inhouse/InhouseScenes.h"

namespace qel {
class SceneManager;
}

namespace scenes {

void registerInhouseScenes(qel::SceneManager& manager);

}  // namespace scenes
