#pragma once
// Ray casts against the colliders of active objects; trigger colliders are passed through.

#include <limits>

#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace qel {

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The nearest hit within maxDistance; false when there is none (hit is left alone then).
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity) {
        return Raycast(Ray{origin, direction}, hit, maxDistance);
    }
};

}  // namespace qel
