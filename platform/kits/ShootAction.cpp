/*
 * Finds a target by name and an active gun, turns the gun's rig towards the target and fires
 * through the ordinary Fire path, so bullets and hit handlers behave as in play.
 */
#include "platform/kits/ShootAction.h"

#include "platform/engine/Engine.h"
#include "platform/kits/FirstPersonRig.h"
#include "platform/kits/SniperGun.h"
#include "platform/physics/Collider.h"

namespace qel {

ShootAction::Result ShootAction::shoot(std::string_view objectName) {
    Result r;
    GameObject* target = engine().find(objectName);
    if (!target) {
        r.error = "shoot: no active object named \"" + std::string(objectName) + "\"";
        return r;
    }
    SniperGun* gun = engine().findObjectOfType<SniperGun>();
    if (!gun || !gun->isActiveAndEnabled() || !gun->rig) {
        r.error = "shoot: no active gun with a rig in the loaded scenes";
        return r;
    }
    // The collider's centre is preferred because the ray strikes colliders, and the object's
    // origin may lie outside its shape.
    const Collider* shape = target->getComponentInChildren<Collider>();
    gun->rig->aimAt(shape ? shape->worldCenter() : target->transform().position());
    GameObject* hit = nullptr;
    r.fired = gun->Fire(&hit);
    if (!r.fired) return r;
    // Something nearer may have taken the bullet, so the struck object is compared.
    r.hitTarget = hit && (hit == target || hit->transform().isChildOf(target->transform()));
    return r;
}

}  // namespace qel
