#pragma once
// Spinning props, each turning its object about one of its own axes: `Rotator` about forward per physics
// step, `ObjectRotaion` about y at 50 degrees a second, `rotation` / `rotation1` / `rotation2` about
// y / x / z by `speed` degrees a frame, `imagerotate` and `planetrotate` about z at `speed` degrees a
// second.

#include <limits>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

// Turns a transform about one of its own axes. A prop turns by the same angle frame after frame (a fixed
// speed, a fixed frame time), so the turn of the last angle is kept rather than worked out anew, and the
// transform takes the products when its rotation is read (Transform::turnLater), settled before the kept
// turn changes or goes.
class Spin {
public:
    Spin() = default;
    Spin(const Spin&) = delete;
    Spin& operator=(const Spin&) = delete;
    ~Spin();
    void apply(qel::Transform& t, qel::Vec3 axis, float degrees);

private:
    // Out of line, so that a frame turning by the kept angle saves no registers for it.
    [[gnu::noinline, gnu::cold]] void turnBy(qel::Transform& t, qel::Vec3 axis, float degrees);

    qel::Transform* turning_ = nullptr;  // the transform holding turns by turn_

    float degrees_ = std::numeric_limits<float>::quiet_NaN();  // unequal to every angle: none kept yet
    qel::Vec3 axis_;
    qel::Quat turn_ = qel::Quat::identity();
};

class Rotator : public qel::Component {
public:
    float rotationSpeed = 2;
    bool rotate = false;
    void fixedUpdate() override;

private:
    Spin spin_;
};

class ObjectRotaion : public qel::Component {
public:
    void update() override;

private:
    Spin spin_;
};

class rotation : public qel::Component {
public:
    float speed = 0;
    void update() override;

private:
    Spin spin_;
};

class rotation1 : public qel::Component {
public:
    float speed = 0;
    void update() override;

private:
    Spin spin_;
};

class rotation2 : public qel::Component {
public:
    float speed = 0;
    void update() override;

private:
    Spin spin_;
};

class imagerotate : public qel::Component {
public:
    float speed = 0;
    void update() override;

private:
    Spin spin_;
};

class planetrotate : public qel::Component {
public:
    float speed = 0;
    void update() override;

private:
    Spin spin_;
};
