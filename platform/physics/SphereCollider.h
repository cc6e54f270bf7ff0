#pragma once
// A sphere of `radius` around the collider's centre (fruits, bottles).

#include "platform/physics/Collider.h"

namespace qel {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Vec3 localHalfExtents() const override { return {radius, radius, radius}; }

protected:
    std::optional<RayIntersection> intersectLocal(Vec3 origin, Vec3 direction) const override;
};

}  // namespace qel
