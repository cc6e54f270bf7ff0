#pragma once
// Keeps up to `enemyCount` objects with the template's tag in the scene: one copy every `timeSpawn`
// seconds of game time, stood 1 unit above the terrain under a random point of the square of
// half-width `radiun` around the spawner (101 units above the point when the scene has no terrain).

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace qel {
class GameObject;
}

class Spawner1 : public qel::Component {
public:
    qel::GameObject* Objectman = nullptr;
    float timetemp = 0;
    float timeSpawn = 3;
    int enemyCount = 0;
    int radiun = 0;

    void start() override;
    void update() override;
    // The terrain's height under `p`, probed from 100 units above it; that start height without one.
    static float groundHeight(qel::Vec3 p);
};
