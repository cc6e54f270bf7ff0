#pragma once
// The game's scene build list: index, name and the function that lays out each scene.

namespace qel {
class SceneManager;
}

namespace scenes {

void registerBuildList(qel::SceneManager& manager);

}  // namespace scenes
