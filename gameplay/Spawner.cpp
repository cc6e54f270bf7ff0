/*
 * Counts frames and drops one copy when the tagged population is under the cap and the interval
 * has passed. The counter keeps running while the cap is reached, so a replacement can follow at
 * once when a place falls free.
 */
#include "gameplay/Spawner.h"

#include "gameplay/SpawnerTemplate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"

void Spawner::start() { SpawnerTemplate::hideOwnRenderer(gameObject()); }

void Spawner::update() {
    if (!Objectman) return;
    const auto count = static_cast<float>(SpawnerTemplate::countTagged(*Objectman));
    timeSpawn += 1;
    if (enemyCount <= count) return;
    if (timeSpawn < static_cast<float>(timeSpawnMax > 0 ? timeSpawnMax : 10)) return;
    const qel::Vec3 at = transform().position() + qel::Vec3{static_cast<float>(qel::Random::range(-radiun, radiun)), 20,
                                                           static_cast<float>(qel::Random::range(-radiun, radiun))};
    if (qel::GameObject* copy = SpawnerTemplate::copy(*Objectman, at)) {
        // Both y and z take the template's x scale; only the width is random.
        const float x = copy->transform().localScale().x;
        copy->transform().setLocalScale({static_cast<float>(qel::Random::range(5, 20)), x, x});
    }
    // Reset even when no copy could be made, so the next try waits a full interval.
    timeSpawn = 0;
}
