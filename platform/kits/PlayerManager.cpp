/*
 * Finds the nearest manager by climbing from the object itself through its parents; a null object
 * skips the loop and gives null.
 */
#include "platform/kits/PlayerManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace qel {

PlayerManager* PlayerManager::of(const GameObject* object) {
    for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        if (auto* m = t->gameObject().getComponent<PlayerManager>()) return m;
    }
    return nullptr;
}

}  // namespace qel
