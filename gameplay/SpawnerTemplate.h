#pragma once
// What the spawners share: copying a template (an object with a Prefab), counting the objects of its
// tag, and hiding the spawner's own marker.

#include <cstddef>

#include "platform/engine/Math.h"

namespace qel {
class GameObject;
}

class SpawnerTemplate {
public:
    // A copy at `position` with no rotation; null when the template holds no Prefab.
    static qel::GameObject* copy(qel::GameObject& templ, qel::Vec3 position);
    // Active objects carrying the template's tag (an inactive template counts itself out).
    static std::size_t countTagged(const qel::GameObject& templ);
    static void hideOwnRenderer(qel::GameObject& spawner);
};
