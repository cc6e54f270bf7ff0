#pragma once
// Ray casts against the enabled colliders of active objects; trigger colliders are passed through. Both
// rays and trigger steps visit the engine's registry of colliders, never every object.

#include <limits>

#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace qel {

class GameObject;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The nearest hit within maxDistance; false when there is none (hit is left alone then).
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity) {
        return Raycast(Ray{origin, direction}, hit, maxDistance);
    }
    // The same, passing through the colliders of `ignored` and its children (a body's own shape).
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, const GameObject* ignored);

    // Compares every trigger collider's box with every other collider's after a physics step and sends
    // onTriggerEnter / onTriggerExit to the components of both objects. An object that is deactivated or
    // destroyed while inside leaves without an exit call.
    static void stepTriggers();
    static void resetStatics();
};

}  // namespace qel
