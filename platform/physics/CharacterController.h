#pragma once
// A body that walks on what lies beneath it: Move() shifts it by a motion vector, and a downward motion
// stops on the first collider below the body's feet (isGrounded then). Sideways it passes through
// other shapes. Its shape is an upright box of `radius` x `height` x `radius` around `center`.
//
//   auto& cc = enemy.addComponent<qel::CharacterController>();
//   cc.Move(Vec3{1, -0.5f, 0} * dt);  if (cc.isGrounded) ...

#include "platform/physics/Collider.h"

namespace qel {

class CharacterController : public Collider {
public:
    float height = 2;
    float radius = 0.5f;
    bool isGrounded = false;

    Vec3 localHalfExtents() const override { return {radius, height * 0.5f, radius}; }
    void Move(Vec3 motion);

protected:
    std::optional<RayIntersection> intersectLocal(Vec3 origin, Vec3 direction) const override;
};

}  // namespace qel
