#pragma once
// A template object that can be copied into the scene. The engine cannot clone components, so a prefab
// holds the function that builds the copy's tree; the copy wakes after it is built, as a loaded scene does.

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace qel {

class GameObject;

class Prefab : public Component {
public:
    // Builds the copy's children under `root` (already named and placed).
    std::function<void(GameObject& root)> build;

    // A new root named after this object + "(Clone)", at `position` and `rotation`, with no parent, and
    // with this object's tag and local scale.
    GameObject& instantiate(Vec3 position = {}, Quat rotation = {});
};

}  // namespace qel
