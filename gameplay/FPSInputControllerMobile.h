#pragma once
// The play screen's per-frame input: the virtual joystick's axes look and walk the first-person rig,
// the "Jump" button jumps, the joystick's "Fire1" shoots while bullets are left (else a notice for 2 s)
// and "Fire2" toggles the scope; of the touch regions, a finger resting on the shoot region shoots every
// frame and one lifted from the zoom region toggles the scope. The zoom slider shows while the scope is
// on and steps the zoom; the counter shows the bullets left. It sits on the touch-control group, so the
// controls do nothing while the play screen hides them.

#include "gameplay/TouchScreenVal1.h"
#include "platform/engine/Component.h"

namespace qel {
class FirstPersonRig;
class GameObject;
class Slider;
class SniperGun;
class Text;
class VirtualJoystick;
}  // namespace qel

class FPSInputControllerMobile : public qel::Component {
public:
    qel::SniperGun* gunHanddle = nullptr;
    qel::FirstPersonRig* FPSmotor = nullptr;
    qel::VirtualJoystick* joystick = nullptr;
    TouchScreenVal1 touchMove, touchAim, touchShoot, touchZoom, touchJump;
    qel::Slider* slider = nullptr;
    bool zoom = false;
    float TouchSensMult = 0.05f;
    int lastvalue = 0;
    qel::GameObject* bulletButton = nullptr;
    qel::GameObject* NoBullet = nullptr;
    qel::Text* showBullet = nullptr;
    // Bullets left; lowered for every shot the gun fires, set to the level's bullets when the gun loads.
    static int bulletCount;

    void awake() override;
    void start() override;
    void update() override;
    void onGUI() override;

    void SetFalse();
    void changeZoom();
    void ActiveButton();

    static void resetStatics();

private:
    void shoot();
    void toggleZoom();
    void showCount();
};
