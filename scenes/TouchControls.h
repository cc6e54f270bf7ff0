#pragma once
// The play screen's touch controls on its touch-control group: the virtual joystick (look pad, move
// stick, the fire button as "Fire1", the right mouse button and left Alt as "Fire2"), the touch regions
// (shoot, zoom, move, aim, jump), the zoom slider, the bullet counter and its empty notice.

namespace qel {
class Button;
class FirstPersonRig;
class GameObject;
class SniperGun;
}  // namespace qel

namespace scenes {

void buildTouchControls(qel::GameObject& group, qel::FirstPersonRig& rig, qel::SniperGun& gun, qel::Button& fireButton);

}  // namespace scenes
