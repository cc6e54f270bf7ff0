#pragma once
// A player-presence check for spawning content: OnActive holds while an object tagged `PlayerTag` is
// nearer than the spawner's x scale (always, when `PlayerEnter` is off). It spawns nothing itself.

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace qel {
class GameObject;
}

class EnemySpawner1 : public qel::Component {
public:
    std::vector<qel::GameObject*> Objectman;
    float TimeSpawn = 3;
    int MaxObject = 10;
    std::string PlayerTag = "Player";
    bool PlayerEnter = true;
    float timetemp = 0;
    int indexSpawn = 0;
    std::vector<qel::GameObject*> spawnList;
    bool OnActive = false;

    void start() override;
    void update() override;
};
