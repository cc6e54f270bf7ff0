/*
 * Turns joystick, key and touch input into calls on the rig and the gun. awake() finds the parts
 * and hooks the gun, so bulletCount follows the gun's own load and shots; update() then reads the
 * input each frame, and the touch regions, the joystick buttons and the slider all end in the same
 * few gun calls. The flag `zoom` mirrors the scope and decides whether the slider shows.
 */
#include "gameplay/FPSInputControllerMobile.h"

#include <initializer_list>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Modal.h"
#include "platform/kits/FirstPersonRig.h"
#include "platform/kits/SniperGun.h"
#include "platform/kits/VirtualJoystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

int FPSInputControllerMobile::bulletCount = 0;

void FPSInputControllerMobile::resetStatics() { bulletCount = 0; }
QEL_REGISTER_STATIC_RESET(FPSInputControllerMobile::resetStatics);

void FPSInputControllerMobile::awake() {
    // References set beforehand win; only the empty ones are looked up on this object.
    if (!FPSmotor) FPSmotor = gameObject().getComponent<qel::FirstPersonRig>();
    if (!gunHanddle) gunHanddle = gameObject().getComponent<qel::SniperGun>();
    if (!joystick) joystick = gameObject().getComponent<qel::VirtualJoystick>();
    if (gunHanddle) {
        // Every shot shows on the counter, also those of the shoot region, so it never reads stale.
        gunHanddle->onFired = [this] {
            --bulletCount;
            showCount();
        };
        // The counter starts from the bullets the level loads into the gun.
        gunHanddle->beforeStart = [load = gunHanddle->beforeStart, this](qel::SniperGun& gun) {
            if (load) load(gun);
            bulletCount = gun.bulletsLoaded;
            showCount();
        };
    }
}

void FPSInputControllerMobile::start() {
    zoom = false;
    if (slider) slider->gameObject().setActive(false);
    qel::Time::setTargetFrameRate(60);
    showCount();
}

void FPSInputControllerMobile::showCount() {
    if (showBullet) showBullet->text = std::to_string(bulletCount);
}

void FPSInputControllerMobile::shoot() {
    // The count is not lowered here but in onFired, so every way of firing is counted in one place
    // and none twice.
    if (gunHanddle) gunHanddle->Fire();
}

void FPSInputControllerMobile::toggleZoom() {
    if (gunHanddle) gunHanddle->ToggleZoom();
    // The flag is flipped, not read back from the gun, so a scope toggle has to pass through here
    // to keep the two in step.
    zoom = !zoom;
}

void FPSInputControllerMobile::update() {
    // An open panel takes every press: nothing of the play controls moves, turns or fires beneath it.
    if (qel::Modal::anyOpen()) return;
    auto axis = [this](const char* name) { return joystick ? joystick->GetAxis(name) : 0.0f; };
    // Uses joystick without a null check, so it may be called only below the return that rules out
    // a missing joystick.
    auto pressed = [this](const char* name) { return joystick->GetButtonDown(name); };
    // Mostly nothing is touched or held: every axis is 0, no region is touched and no key jumps.
    if (qel::Input::still() && (!joystick || joystick->axesAtRest())) {
        if (FPSmotor) FPSmotor->rest();
        for (TouchScreenVal1* region : {&touchAim, &touchMove, &touchShoot, &touchZoom}) region->AtRest();
    } else {
        if (FPSmotor) {
            FPSmotor->look({axis("Mouse X"), axis("Mouse Y")});
            FPSmotor->move(qel::Vec3{axis("Horizontal"), 0, axis("Vertical")});
        }
        touchAim.OnDragDirection(true);
        touchMove.OnTouchDirection(false);
        if (FPSmotor) FPSmotor->jump(qel::Input::GetButton("Jump"));
        if (touchShoot.OnTouchPress()) shoot();
        if (touchZoom.OnTouchRelease()) toggleZoom();
    }
    // Runs before the early return below, so the slider also follows a scope toggled from the
    // touch region.
    if (slider) slider->gameObject().setActive(zoom);
    // Mostly no button is down: neither is asked for by name.
    if (!joystick || !joystick->anyButtonDown()) return;
    if (pressed("Fire1")) {
        // Only this button checks the count first; the shoot region calls the gun directly.
        if (bulletCount <= 0) {
            qel::Log::write("Dont shoot ");
            if (gunHanddle) gunHanddle->dryFire();
            if (showBullet) showBullet->gameObject().setActive(false);
            if (NoBullet) NoBullet->setActive(true);
            invoke("SetFalse", 2, [this] { SetFalse(); });
        } else {
            shoot();
            showCount();
        }
    }
    if (pressed("Fire2")) toggleZoom();
}

void FPSInputControllerMobile::onGUI() {
    touchShoot.Draw();
    touchZoom.Draw();
}

void FPSInputControllerMobile::SetFalse() {
    if (NoBullet) NoBullet->setActive(false);
}

void FPSInputControllerMobile::changeZoom() {
    if (!slider) return;
    // The cast drops the fraction, so a slider at 2.7 counts as step 2.
    const int v = static_cast<int>(slider->value());
    if (gunHanddle) {
        // At most one of the two loops runs: from 2 to 5 the gun zooms in three times, from 5 to 1
        // it zooms out four times, and an unchanged step does nothing.
        for (int i = v; i < lastvalue; ++i) gunHanddle->ZoomOut();
        for (int i = lastvalue; i < v; ++i) gunHanddle->ZoomIn();
    }
    lastvalue = v;
}

void FPSInputControllerMobile::ActiveButton() {
    if (bulletButton) bulletButton->setActive(true);
}
