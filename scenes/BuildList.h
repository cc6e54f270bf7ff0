#pragma once
// The game's scene build list: index, name and the function that lays out each scene.

namespace qel {
class SceneManager;
}

namespace scenes {

// The scene a run starts with: the splash, until the consent screen takes index 0.
inline constexpr int kFirstScene = 1;

void registerBuildList(qel::SceneManager& manager);

}  // namespace scenes
