#pragma once
// Bobs its object between the heights of `a` and `b` above its own spot: a full cycle up and down takes
// 3 / `speed` seconds of game time.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class Move_UpDown : public qel::Component {
public:
    qel::Vec3 a, b;
    float speed = 1;

    void start() override;
    void update() override;
    // 0 -> 1 -> 0 ... over t, with period 2 * length.
    static float PingPong(float t, float length);
};
