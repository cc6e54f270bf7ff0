#pragma once
// Spinning props, each turning its object about one of its own axes: `Rotator` about forward per physics
// step, `ObjectRotaion` about y at 50 degrees a second, `rotation` / `rotation1` / `rotation2` about
// y / x / z by `speed` degrees a frame, `imagerotate` and `planetrotate` about z at `speed` degrees a
// second.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

// Turns a transform about one of its own axes.
void spinAbout(qel::Transform& t, qel::Vec3 axis, float degrees);

class Rotator : public qel::Component {
public:
    float rotationSpeed = 2;
    bool rotate = false;
    void fixedUpdate() override;
};

class ObjectRotaion : public qel::Component {
public:
    void update() override;
};

class rotation : public qel::Component {
public:
    float speed = 0;
    void update() override;
};

class rotation1 : public qel::Component {
public:
    float speed = 0;
    void update() override;
};

class rotation2 : public qel::Component {
public:
    float speed = 0;
    void update() override;
};

class imagerotate : public qel::Component {
public:
    float speed = 0;
    void update() override;
};

class planetrotate : public qel::Component {
public:
    float speed = 0;
    void update() override;
};
