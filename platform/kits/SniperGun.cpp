#include "platform/kits/SniperGun.h"

#include <algorithm>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/FirstPersonRig.h"
#include "platform/kits/Hittable.h"
#include "platform/physics/Physics.h"

namespace qel {

void SniperGun::start() {
    if (beforeStart) beforeStart(*this);
    SetZoomStep(0);
}

void SniperGun::update() {
    if (bulletsLoaded > 0 || !targetsRemain || !onEmpty) return;
    // One pending report at a time: the check runs every frame, the report must not pile up while frozen.
    if (isInvoking("EmptyWeapon") || !targetsRemain()) return;
    invoke("EmptyWeapon", emptyDelay, [this] { onEmpty(); });
}

bool SniperGun::Fire(GameObject** hitObject) {
    if (hitObject) *hitObject = nullptr;
    if (bulletsLoaded <= 0) {
        dryFire();
        return false;
    }
    --bulletsLoaded;
    ++shots_;
    lastHit_ = false;
    if (shotSound) AudioSource::PlayClipAtPoint(shotSound, transform().position(), 0.9f);
    if (onFired) onFired();
    if (!rig) return true;
    RaycastHit hit;
    const Ray sight = rig->lineOfSight();
    lastPoint_ = sight.origin + sight.direction * range;
    // The shooter's own body is behind the muzzle, not in the line of fire.
    if (!Physics::Raycast(sight, hit, range, &rig->gameObject())) return true;
    GameObject& struck = hit.gameObject();
    lastPoint_ = hit.point;
    if (hitObject) *hitObject = &struck;
    const ShotInfo shot{hit.point, hit.normal, damage, &gameObject()};
    // The collider may sit on a child of the target; every handler up the hierarchy gets the shot.
    std::vector<Hittable*> receivers;
    for (GameObject* o = &struck; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (Hittable* h : o->getComponents<Hittable>()) receivers.push_back(h);
    }
    lastHit_ = !receivers.empty();
    for (Hittable* h : receivers) {
        if (!h->isDestroyed()) h->onShot(shot);
    }
    return true;
}

void SniperGun::dryFire() {
    const double now = engine().realTime();
    if (!emptySound || (lastEmptyClick_ >= 0 && now - lastEmptyClick_ < 0.25)) return;
    lastEmptyClick_ = now;
    AudioSource::PlayClipAtPoint(emptySound, transform().position(), 0.8f);
}

void SniperGun::SetZoomStep(int step) {
    if (zoomSteps.empty()) return;
    zoomStep_ = std::clamp(step, 0, static_cast<int>(zoomSteps.size()) - 1);
    if (rig) rig->fieldOfView = zoomSteps[static_cast<std::size_t>(zoomStep_)];
}

void SniperGun::ToggleZoom() {
    if (zoomStep_ > 0) {
        scopeStep_ = zoomStep_;
        SetZoomStep(0);
    } else {
        SetZoomStep(std::max(scopeStep_, 1));
    }
}

void SniperGun::ZoomIn() { SetZoomStep(zoomStep_ + 1); }
void SniperGun::ZoomOut() { SetZoomStep(zoomStep_ - 1); }

}  // namespace qel
