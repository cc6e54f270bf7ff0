#pragma once
// The shape of an object for ray casts. A trigger collider is passed through by rays. Shapes are given
// in the object's local space and follow its transform (position, rotation and scale of its parents).

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Ray.h"

namespace qel {

struct RayIntersection {
    float distance = 0;
    Vec3 normal;
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center;

    // The nearest intersection in front of the ray's origin (distance >= 0), in world units.
    std::optional<RayIntersection> intersect(const Ray& worldRay) const;
    // The shape's centre in world space; where the headless aim goes.
    Vec3 worldCenter() const;

protected:
    // The same in the shape's local space, where the direction is not normalised.
    virtual std::optional<RayIntersection> intersectLocal(Vec3 origin, Vec3 direction) const = 0;
};

}  // namespace qel
