#pragma once
// The menus: the main menu "Main_Scene" (build index 4), the level selection (5) and the mission
// selection (6). Play opens the next scene in the build order, Back the previous one.

namespace qel {
class SceneManager;
}

namespace scenes {

inline constexpr int kMainMenuScene = 4;
inline constexpr int kLevelSelectionScene = 5;
inline constexpr int kMissionSelectionScene = 6;

void buildMainMenu();
void buildLevelSelection();
void buildMissionSelection();
void registerMenuScenes(qel::SceneManager& manager);

}  // namespace scenes
