/*
 * Moves a body by a vector and sets it down on the ground under its middle. Move() casts a ray
 * downward from the body's centre at its new horizontal position, leaving out the body's own
 * colliders.
 */
#include "platform/physics/CharacterController.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace qel {

std::optional<RayIntersection> CharacterController::intersectLocal(Vec3 origin, Vec3 direction) const {
    return BoxCollider::slab(localHalfExtents() * 2.0f, origin, direction);
}

void CharacterController::Move(Vec3 motion) {
    Transform& t = transform();
    const Bounds before = worldBounds();
    const float feet = before.min.y;
    Vec3 p = t.position() + motion;
    isGrounded = false;
    if (motion.y <= 0) {
        // Where the feet would go, and what is under the middle of the body.
        RaycastHit hit;
        const Vec3 from{before.center().x + motion.x, before.center().y, before.center().z + motion.z};
        if (Physics::Raycast(Ray{from, {0, -1, 0}}, hit, Physics::kInfinity, &gameObject())) {
            const float newFeet = feet + motion.y;
            // Landing needs ground at or above the new feet, but no further above the old feet
            // than the length of the drop, plus small tolerances. Feet at 0.1 moving by -0.3 would
            // reach -0.2; ground at 0 lifts them by 0.2.
            if (newFeet <= hit.point.y + 1e-4f && hit.point.y <= feet + 1e-3f + std::fabs(motion.y)) {
                p.y += hit.point.y - newFeet;
                isGrounded = true;
            }
        }
    }
    t.setPosition(p);
}

}  // namespace qel
