#pragma once
// The first-person player: the body turns left and right (yaw), the camera under it up and down
// (pitch), the body walks on the ground plane, and the camera's line of sight is where the gun shoots.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Ray.h"

namespace qel {

class FirstPersonRig : public Component {
public:
    // The camera under the body; the body itself when absent.
    Transform* cameraTransform = nullptr;
    float lookSensitivity = 1.0f;  // degrees per unit of look input
    float moveSpeed = 4.0f;        // metres per second of game time at full input
    float minPitch = -80.0f, maxPitch = 80.0f;
    float fieldOfView = 60.0f;     // the gun's zoom narrows it

    float jumpSpeed = 5.0f;        // metres per second upwards when a jump starts
    float gravity = 20.0f;         // metres per second squared while in the air

    void awake() override;
    // Rises and falls back to the height the body stood at when it woke.
    void update() override;
    // Turns by look input (x right, y up), pitch clamped.
    void look(Vec2 input);
    // Walks this frame by move input (x strafe, y forward), relative to where the body faces.
    void move(Vec2 input);
    // The motor's form of move: a direction in the body's frame (x strafe, z forward; y is ignored).
    void move(Vec3 direction) { move(Vec2{direction.x, direction.z}); }
    // look({}) and move({}) in one, for a frame without input: once a look without input has left
    // the turn as it found it, the same turns are set again without working them out.
    void rest();
    // While held on the ground, starts a jump.
    void jump(bool held);
    bool grounded() const { return !airborne_; }
    // Turns body and camera so that the line of sight passes through `worldPoint`.
    void aimAt(Vec3 worldPoint);
    Ray lineOfSight() const;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

private:
    void apply();
    // The walk itself, out of line: the frames that stand still need none of its registers.
    [[gnu::noinline]] void step(Vec2 input);
    Transform& eye() const;
    float yaw_ = 0, pitch_ = 0;
    EulerMemo heading_, camera_;  // the body's turn (also the walk's heading), the camera's
    // The last look without input that changed nothing: what it read and the turns it set.
    struct Settled {
        bool valid = false;
        float yaw = 0, pitch = 0, sensitivity = 0, minPitch = 0, maxPitch = 0;
        Transform* camera = nullptr;
        Quat body, eye;
    };
    Settled settled_;
    float groundY_ = 0, verticalSpeed_ = 0;
    bool airborne_ = false;
};

}  // namespace qel
