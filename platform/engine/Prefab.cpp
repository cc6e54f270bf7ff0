/*
 * Builds a prefab's copy inside one deferred build, so the root is placed and filled before any
 * component wakes.
 */
#include "platform/engine/Prefab.h"

#include "platform/engine/Engine.h"

namespace qel {

GameObject& Prefab::instantiate(Vec3 position, Quat rotation) {
    GameObject* root = nullptr;
    engine().buildDeferred([&] {
        root = &engine().create(gameObject().name() + "(Clone)");
        root->transform().setPosition(position);
        root->transform().setRotation(rotation);
        // A copy is tagged and sized as its template.
        root->setTag(gameObject().tag());
        root->transform().setLocalScale(transform().localScale());
        // Calling an empty std::function throws; without a builder the copy is just the root.
        if (build) build(*root);
    });
    return *root;
}

}  // namespace qel
