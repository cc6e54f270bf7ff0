/*
 * Each prop hands its axis and angle to its own Spin, which queues the same kept turn on the
 * transform frame after frame. Only a new angle, axis or transform goes through turnBy().
 */
#include "gameplay/Rotators.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

Spin::~Spin() {
    if (turning_) turning_->settleTurns();
}

void Spin::apply(qel::Transform& t, qel::Vec3 axis, float degrees) {
    // The kept angle starts as NaN, which differs from every number, so the first call always
    // builds a turn.
    if (degrees != degrees_ || axis.x != axis_.x || axis.y != axis_.y || axis.z != axis_.z || &t != turning_) [[unlikely]]
        turnBy(t, axis, degrees);
    t.turnLater(turn_);
}

void Spin::turnBy(qel::Transform& t, qel::Vec3 axis, float degrees) {
    // Turns still queued were made with the old turn_, so they are settled before it is
    // overwritten.
    if (turning_) turning_->settleTurns();
    turning_ = &t;
    turn_ = qel::Quat::angleAxis(degrees, axis);
    degrees_ = degrees;
    axis_ = axis;
}

void Rotator::fixedUpdate() {
    if (rotate) spin_.apply(transform(), qel::Vec3::forward(), rotationSpeed);
}
// A frame of 0.02 s turns by 1 degree.
void ObjectRotaion::update() { spin_.apply(transform(), qel::Vec3::up(), 50 * qel::Time::deltaTime()); }
void rotation::update() { spin_.apply(transform(), qel::Vec3::up(), speed); }
void rotation1::update() { spin_.apply(transform(), qel::Vec3::right(), speed); }
void rotation2::update() { spin_.apply(transform(), qel::Vec3::forward(), speed); }
void imagerotate::update() { spin_.apply(transform(), qel::Vec3::forward(), speed * qel::Time::deltaTime()); }
void planetrotate::update() { spin_.apply(transform(), qel::Vec3::forward(), speed * qel::Time::deltaTime()); }
