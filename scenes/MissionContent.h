#pragma once
// What the mission play screens hold besides a level: the terrain, enemies and their spawners, the
// presence check, the trigger zones and the moving props of the environment.

namespace scenes {

void buildMissionContent();

}  // namespace scenes
