#include "platform/kits/FirstPersonRig.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace qel {
namespace {
constexpr float kDeg = 180.0f / 3.14159265358979f;
}

void FirstPersonRig::awake() {
    // Start from the pose the scene gave the body.
    const Vec3 f = transform().forward();
    // Yaw 0 faces +z and 90 faces +x, hence atan2(x, z).
    yaw_ = std::atan2(f.x, f.z) * kDeg;
    groundY_ = transform().position().y;
}

void FirstPersonRig::jump(bool held) {
    // Ignored in the air, so holding the button cannot add height.
    if (!held || airborne_) return;
    airborne_ = true;
    verticalSpeed_ = jumpSpeed;
}

void FirstPersonRig::update() {
    if (!airborne_) return;
    const float dt = Time::deltaTime();
    Vec3 p = transform().position();
    // With speed 5 and gravity 20 a jump lasts about 2 * 5 / 20 = 0.5 s.
    p.y += verticalSpeed_ * dt;
    verticalSpeed_ -= gravity * dt;
    if (p.y <= groundY_) {
        p.y = groundY_;
        airborne_ = false;
        verticalSpeed_ = 0;
    }
    transform().setPosition(p);
}

Transform& FirstPersonRig::eye() const { return cameraTransform ? *cameraTransform : transform(); }

void FirstPersonRig::apply() {
    transform().setLocalRotation(heading_({0, yaw_, 0}));
    if (cameraTransform) cameraTransform->setLocalRotation(camera_({pitch_, 0, 0}));
    else transform().setLocalRotation(camera_({pitch_, yaw_, 0}));
}

void FirstPersonRig::look(Vec2 input) {
    // fmod gives a yaw inside the full turn back as it is.
    const float yaw = yaw_ + input.x * lookSensitivity;
    yaw_ = std::fabs(yaw) < 360.0f ? yaw : std::fmod(yaw, 360.0f);
    // Positive pitch looks down in a left-handed, y-up frame.
    pitch_ = std::clamp(pitch_ - input.y * lookSensitivity, minPitch, maxPitch);
    apply();
}

void FirstPersonRig::rest() {
    const Settled& k = settled_;
    if (k.valid && sameBits(yaw_, k.yaw) && sameBits(pitch_, k.pitch) && sameBits(lookSensitivity, k.sensitivity) &&
        sameBits(minPitch, k.minPitch) && sameBits(maxPitch, k.maxPitch) && cameraTransform == k.camera) {
        transform().setLocalRotation(k.body);
        if (cameraTransform) cameraTransform->setLocalRotation(k.eye);
    } else {
        const float yaw = yaw_, pitch = pitch_;
        look({});
        // Kept only when the look left yaw and pitch as they were: the same look gives the same again.
        const bool settled = sameBits(yaw, yaw_) && sameBits(pitch, pitch_);
        settled_ = {settled, yaw_, pitch_, lookSensitivity, minPitch, maxPitch, cameraTransform,
                    transform().localRotation(), cameraTransform ? cameraTransform->localRotation() : Quat{}};
    }
    move(Vec2{});
}

void FirstPersonRig::move(Vec2 input) {
    // No input is a step of zeros, which leaves a position of its own (no parent) as it is, but for -0
    // (turned into 0): mostly the body stands still.
    if (input.x == 0 && input.y == 0) {
        const Transform& t = transform();
        if (std::isfinite(moveSpeed * Time::deltaTime()) && !t.parent()) {
            const Vec3 p = t.localPosition();
            const auto negativeZero = [](float v) { return v == 0 && std::signbit(v); };
            if (!negativeZero(p.x) && !negativeZero(p.y) && !negativeZero(p.z)) return;
        }
    }
    step(input);
}

void FirstPersonRig::step(Vec2 input) {
    const float stride = moveSpeed * Time::deltaTime();
    const Quat heading = heading_({0, yaw_, 0});
    const Vec3 step = heading.rotate(Vec3{input.x, 0, input.y}) * stride;
    transform().setPosition(transform().position() + step);
}

void FirstPersonRig::aimAt(Vec3 worldPoint) {
    const Vec3 d = worldPoint - eye().position();
    // A point at the eye has no direction, so the view stays as it is.
    if (d.length() < 1e-6f) return;
    const Vec3 n = d.normalized();
    yaw_ = std::atan2(n.x, n.z) * kDeg;
    // Aiming is exact, not limited by the look clamp, so a headless shot always finds its target.
    pitch_ = -std::asin(std::clamp(n.y, -1.0f, 1.0f)) * kDeg;
    apply();
}

Ray FirstPersonRig::lineOfSight() const { return Ray{eye().position(), eye().forward()}; }

}  // namespace qel
