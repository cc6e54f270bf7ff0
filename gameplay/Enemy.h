#pragma once
// A target that wanders by itself: it alternates between running towards a random point of the ground
// and standing idle, each decision lasting 100 to 499 frames, and falls under gravity while not on the
// ground.

#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace qel {
class CharacterController;
class Transform;
}  // namespace qel

class Enemy : public qel::Component {
public:
    float GravityMult = 1;
    float Slip = 10;
    float fallvelocity = 0;
    qel::Vec3 moveDirection;
    qel::Transform* Myself = nullptr;
    float Speed = 3;
    const qel::AudioClip* footstepSound = nullptr;
    qel::Vec3 targetPosition;
    int timethink = 0;
    std::string RunPose = "Run", IdlePose = "Idle";
    int state = 0;
    qel::CharacterController* characterController = nullptr;
    float DistanceToGround = 0.1f;
    bool isGrounded = false;

    void start() override;
    void update() override;
    bool GroundCheck() const;
};
