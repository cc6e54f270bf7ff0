/*
 * Works out a presence flag anew every frame from the distances to the tagged objects, so no enter
 * or leave events are needed.
 */
#include "gameplay/EnemySpawner1.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void EnemySpawner1::start() {
    indexSpawn = qel::Random::range(0, static_cast<int>(Objectman.size()));
    timetemp = static_cast<float>(qel::Time::time());
}

void EnemySpawner1::update() {
    if (!PlayerEnter) {
        OnActive = true;
        return;
    }
    // Cleared before the search, so the flag drops in the first frame with nobody in reach.
    OnActive = false;
    const qel::Vec3 own = transform().position();
    const float reach = transform().localScale().x;
    for (qel::GameObject* p : qel::engine().findGameObjectsWithTag(PlayerTag)) {
        if ((p->transform().position() - own).length() < reach) OnActive = true;
    }
}
