#pragma once
// A box of `size` around the collider's centre, aligned with the object's axes (walls, crates, ground).

#include "platform/physics/Collider.h"

namespace qel {

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    Vec3 localHalfExtents() const override { return size * 0.5f; }
    // A ray against a box of `size` around the origin; a ray starting inside reports where it leaves.
    static std::optional<RayIntersection> slab(Vec3 size, Vec3 origin, Vec3 direction);

protected:
    std::optional<RayIntersection> intersectLocal(Vec3 origin, Vec3 direction) const override;
};

}  // namespace qel
