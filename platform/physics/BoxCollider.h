#pragma once
// A box of `size` around the collider's centre, aligned with the object's axes (walls, crates, ground).

#include "platform/physics/Collider.h"

namespace qel {

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};

protected:
    std::optional<RayIntersection> intersectLocal(Vec3 origin, Vec3 direction) const override;
};

}  // namespace qel
