/*
 * Stateless helpers for the spawners: copies come from the template's Prefab, the population from
 * a tag search.
 */
#include "gameplay/SpawnerTemplate.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Renderer.h"

qel::GameObject* SpawnerTemplate::copy(qel::GameObject& templ, qel::Vec3 position) {
    auto* prefab = templ.getComponent<qel::Prefab>();
    if (!prefab) return nullptr;
    return &prefab->instantiate(position, qel::Quat::identity());
}

std::size_t SpawnerTemplate::countTagged(const qel::GameObject& templ) {
    // No tally is kept; each call searches again, so objects that are gone drop out of the count
    // by themselves.
    return qel::engine().findGameObjectsWithTag(templ.tag()).size();
}

void SpawnerTemplate::hideOwnRenderer(qel::GameObject& spawner) {
    if (auto* r = spawner.getComponent<qel::Renderer>()) r->setEnabled(false);
}
