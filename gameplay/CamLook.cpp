/*
 * Sets the camera's roll from the wheel while keeping the pitch and yaw found that frame.
 */
#include "gameplay/CamLook.h"

#include <algorithm>

#include "platform/engine/Transform.h"
#include "platform/input/Input.h"

void CamLook::start() { transform().setLocalRotation(qel::Quat::identity()); }

void CamLook::lateUpdate() {
    // With sensitivity 5, an axis value of 0.1 adds 5 degrees.
    rotationZ = std::clamp(rotationZ + qel::Input::GetAxis(qel::Input::Axis::MouseScrollWheel) * sensitivityZ * 10, -45.0f, 45.0f);
    const qel::Quat found = transform().localRotation();
    if (!memo_ || !qel::sameBits(found, found_) || !qel::sameBits(rotationZ, madeRoll_)) {
        const qel::Vec3 e = found.eulerAngles();
        found_ = found;
        madeRoll_ = rotationZ;
        // The roll replaces the found z rather than adding to it, so an unturned camera does not
        // roll further each frame.
        made_ = qel::Quat::euler({e.x, e.y, -rotationZ});
        memo_ = true;
    }
    transform().setLocalRotation(made_);
}
