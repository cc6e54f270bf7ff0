#pragma once
// The game's scene build list: index, name and the function that lays out each scene.

namespace qel {
class SceneManager;
}

namespace scenes {

// The scene a run starts with: the consent screen, which passes on to the splash once consent is recorded.
inline constexpr int kFirstScene = 0;

void registerBuildList(qel::SceneManager& manager);

}  // namespace scenes
