#include "gameplay/Rotators.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void spinAbout(qel::Transform& t, qel::Vec3 axis, float degrees) {
    t.setLocalRotation(t.localRotation() * qel::Quat::angleAxis(degrees, axis));
}

void Rotator::fixedUpdate() {
    if (rotate) spinAbout(transform(), qel::Vec3::forward(), rotationSpeed);
}
void ObjectRotaion::update() { spinAbout(transform(), qel::Vec3::up(), 50 * qel::Time::deltaTime()); }
void rotation::update() { spinAbout(transform(), qel::Vec3::up(), speed); }
void rotation1::update() { spinAbout(transform(), qel::Vec3::right(), speed); }
void rotation2::update() { spinAbout(transform(), qel::Vec3::forward(), speed); }
void imagerotate::update() { spinAbout(transform(), qel::Vec3::forward(), speed * qel::Time::deltaTime()); }
void planetrotate::update() { spinAbout(transform(), qel::Vec3::forward(), speed * qel::Time::deltaTime()); }
