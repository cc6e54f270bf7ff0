/*
 * Derives the position from game time alone; start overwrites x and z of both ends, so only their
 * heights count.
 */
#include "gameplay/Move_UpDown.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

float Move_UpDown::PingPong(float t, float length) {
    if (length <= 0) return 0;
    // With length 1, t = 1.5 leaves 1.5, which folds back to 0.5.
    const float m = std::fmod(std::fabs(t), 2 * length);
    return m <= length ? m : 2 * length - m;
}

void Move_UpDown::start() {
    const qel::Vec3 p = transform().position();
    a.x = b.x = p.x;
    a.z = b.z = p.z;
}

void Move_UpDown::update() {
    transform().setPosition(qel::lerp(a, b, PingPong(static_cast<float>(qel::Time::time()) * speed / 1.5f, 1)));
}
