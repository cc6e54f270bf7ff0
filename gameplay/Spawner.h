#pragma once
// Keeps up to `enemyCount` objects with the template's tag in the scene: one copy every
// `timeSpawnMax` frames (10 when not above 0), dropped 20 units above a random point of the square of
// half-width `radiun` around the spawner, with a random width of 5 to 19.

#include "platform/engine/Component.h"

namespace qel {
class GameObject;
}

class Spawner : public qel::Component {
public:
    qel::GameObject* Objectman = nullptr;  // the template: a Prefab, usually inactive
    float timeSpawn = 0;
    int timeSpawnMax = 0;
    float enemyCount = 0;
    int radiun = 0;

    void start() override;
    void update() override;
};
