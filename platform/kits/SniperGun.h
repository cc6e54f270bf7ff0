#pragma once
// The sniper gun: a loaded-bullet count, shots along the rig's line of sight (ray cast, nearest
// collider), zoom steps that narrow the rig's field of view, and a per-frame empty-weapon check that
// reports once, after a delay, while the game says targets remain.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace qel {

class FirstPersonRig;
class GameObject;

class SniperGun : public Component {
public:
    FirstPersonRig* rig = nullptr;
    int bulletsLoaded = 12;  // the configured count; a level may replace it when the gun starts
    float damage = 100.0f;
    float range = 1000.0f;
    std::vector<float> zoomSteps{60.0f, 30.0f, 15.0f, 8.0f};  // field of view per step

    // Runs when the gun starts, before its own start-up (the game loads the level's bullets here).
    std::function<void(SniperGun&)> beforeStart;
    // Asked each frame while the gun is empty; absent means never.
    std::function<bool()> targetsRemain;
    // Called `emptyDelay` seconds of game time after the check first finds the gun empty with targets left.
    std::function<void()> onEmpty;
    float emptyDelay = 0.1f;
    // Called for every bullet that leaves the gun.
    std::function<void()> onFired;
    // Heard at the gun for every bullet, and (at most four times a second) for a pull on an empty gun.
    const AudioClip* shotSound = nullptr;
    const AudioClip* emptySound = nullptr;

    // What the last shot did, for the view's feedback (muzzle flash, hit marker): how many bullets left
    // the gun in all, where the last one went (its hit point, or as far as the range), and whether it
    // struck something that takes shots.
    std::uint64_t shotsFired() const { return shots_; }
    Vec3 lastShotPoint() const { return lastPoint_; }
    bool lastShotHit() const { return lastHit_; }

    void start() override;
    void update() override;

    // One bullet along the line of sight; false when the gun is empty. `hit` gets what was struck.
    bool Fire(GameObject** hit = nullptr);
    // The trigger pulled on an empty gun: its click, at most four times a second.
    void dryFire();
    void ZoomIn();
    void ZoomOut();
    void SetZoomStep(int step);
    // The scope on (back to the zoom step it was left at, at least the first) or off (step 0).
    void ToggleZoom();
    bool zoomed() const { return zoomStep_ > 0; }
    int zoomStep() const { return zoomStep_; }

private:
    int zoomStep_ = 0;
    std::uint64_t shots_ = 0;
    Vec3 lastPoint_;
    bool lastHit_ = false;
    double lastEmptyClick_ = -1;
    int scopeStep_ = 1;
};

}  // namespace qel
