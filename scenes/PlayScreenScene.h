#pragma once
// The play screen "Game_Scene": the level built from the stored "CurrentLevel", the player with the
// sniper gun, the heads-up canvas and the pause, success, rate-us, failure and commercial-break panels.
// "GamePlay" (free battle) and "Game_Play" (the level reset) are laid out the same way.

namespace qel {
class SceneManager;
}

namespace scenes {

inline constexpr int kGameScene = 7;
inline constexpr int kGamePlayScene = 8;
inline constexpr int kGame_PlayScene = 9;

void buildPlayScreen();
// The play screen of the missions: a level with enemies, spawners, trigger zones and props around it.
void buildMissionScreen();
void registerPlayScreens(qel::SceneManager& manager);

}  // namespace scenes
