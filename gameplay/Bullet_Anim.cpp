/*
 * Flies this object and an optional second bullet towards the object tagged BreakableGlass. start
 * looks the target up once; without one, update moves nothing.
 */
#include "gameplay/Bullet_Anim.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

void Bullet_Anim::start() {
    qel::GameObject* glass = qel::engine().findWithTag("BreakableGlass");
    position = glass ? &glass->transform() : nullptr;
}

namespace {
void flyAt(qel::Transform& t, const qel::Transform& target, float step) {
    // At the target there is no way to look; it stays.
    if ((target.position() - t.position()).length() < 1e-5f) return;
    // Turning first makes forward point at the target, so the step goes straight towards it.
    t.lookAt(target.position());
    t.setPosition(t.position() + t.forward() * step);
}
}  // namespace

void Bullet_Anim::update() {
    if (!position) return;
    flyAt(transform(), *position, speed);
    if (bullet) flyAt(bullet->transform(), *position, speedbullet);
}
