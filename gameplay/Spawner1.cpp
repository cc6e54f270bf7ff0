/*
 * Spawns on game time instead of frames: with room under the cap and more than `timeSpawn` seconds
 * since the last spawn, it picks a random point, probes for the ground and places a copy there.
 * The first interval begins in start.
 */
#include "gameplay/Spawner1.h"

#include <algorithm>

#include "gameplay/SpawnerTemplate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Terrain.h"

void Spawner1::start() {
    SpawnerTemplate::hideOwnRenderer(gameObject());
    timetemp = static_cast<float>(qel::Time::time());
}

float Spawner1::groundHeight(qel::Vec3 p) {
    const qel::Vec3 from = p + qel::Vec3{0, 100, 0};
    qel::RaycastHit hit;
    if (qel::Terrain::activeTerrain() && qel::Physics::Raycast(qel::Ray{from, {0, -1, 0}}, hit)) return hit.point.y;
    return from.y;
}

void Spawner1::update() {
    // A negative cap is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned limit.
    if (!Objectman || SpawnerTemplate::countTagged(*Objectman) >= static_cast<std::size_t>(std::max(enemyCount, 0))) return;
    const float now = static_cast<float>(qel::Time::time());
    if (!(now > timetemp + timeSpawn)) return;
    timetemp = now;
    const qel::Vec3 own = transform().position();
    const qel::Vec3 p = own + qel::Vec3{static_cast<float>(qel::Random::range(-radiun, radiun)), own.y,
                                        static_cast<float>(qel::Random::range(-radiun, radiun))};
    SpawnerTemplate::copy(*Objectman, {p.x, groundHeight(p) + 1, p.z});
}
