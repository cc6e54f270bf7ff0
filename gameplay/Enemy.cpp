/*
 * Drives a wandering body: each frame it counts down the current decision, checks for ground,
 * turns towards the target and moves by the eased direction plus the fall speed. The pose is
 * played on the Animation of `Myself`, while position and rotation are those of the component's
 * own object. Gravity is added after the move, so it first acts in the next frame.
 */
#include "gameplay/Enemy.h"

#include "platform/anim/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

namespace {
qel::Animation* animationOf(qel::Transform* body) { return body ? body->gameObject().getComponent<qel::Animation>() : nullptr; }
}  // namespace

void Enemy::start() {
    if (!Myself) Myself = &transform();
    characterController = gameObject().getComponent<qel::CharacterController>();
    if (auto* anim = animationOf(Myself)) anim->PlayQueued(IdlePose);
}

bool Enemy::GroundCheck() const {
    const qel::Collider* shape = gameObject().getComponent<qel::Collider>();
    if (!shape) return false;
    if (characterController && characterController->isGrounded) return true;
    qel::RaycastHit hit;
    return qel::Physics::Raycast(qel::Ray{shape->worldBounds().center(), {0, -1, 0}}, hit, DistanceToGround + 0.1f, &gameObject());
}

void Enemy::update() {
    if (timethink <= 0) {
        // The upper bounds are excluded: x and z of the target run from -200 to 199, and `state`
        // becomes 0 (run) or 1 (idle).
        targetPosition = {static_cast<float>(qel::Random::range(-200, 200)), 0, static_cast<float>(qel::Random::range(-200, 200))};
        timethink = qel::Random::range(100, 500);
        state = qel::Random::range(0, 2);
    } else {
        --timethink;
    }
    isGrounded = GroundCheck();
    const qel::Vec3 position = transform().position();
    // Levelling the target with the body keeps it upright while it turns and makes the distance
    // below purely horizontal.
    targetPosition.y = position.y;

    const float dt = qel::Time::deltaTime();
    const qel::Vec3 toTarget = targetPosition - position;
    // On top of the target there is no direction to look along, so the rotation is left alone.
    if (toTarget.length() > 1e-6f)
        transform().setRotation(qel::Quat::slerp(transform().rotation(), qel::Quat::lookRotation(toTarget), 5 * dt));
    qel::Animation* anim = animationOf(Myself);
    if (state == 0) {
        if (anim) anim->CrossFade(RunPose, 0.3f);
        moveDirection = qel::lerp(moveDirection, toTarget.normalized(), Slip * dt);
    } else {
        if (anim) anim->CrossFade(IdlePose, 0.3f);
        moveDirection = {};
    }
    // `Speed` scales the fall as well: with GravityMult 1, an airborne frame of 0.02 s adds -1.8,
    // which at Speed 3 moves the body 0.108 units down in the next such frame.
    const qel::Vec3 motion = qel::Vec3{moveDirection.x, fallvelocity, moveDirection.z} * (Speed * dt);
    if (characterController) characterController->Move(motion);
    else transform().setPosition(position + motion);
    // The fall speed is kept on landing; the controller's ground contact holds the body up.
    if (!isGrounded) fallvelocity += GravityMult * -90 * dt;
}
