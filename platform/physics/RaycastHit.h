#pragma once
// What a ray cast found: the collider, its object, the point, the surface normal and the distance.

#include "platform/engine/Math.h"

namespace qel {

class Collider;
class GameObject;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    GameObject& gameObject() const;
};

}  // namespace qel
