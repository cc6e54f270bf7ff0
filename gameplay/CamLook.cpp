/*
 * Adds wheel input to a clamped roll and writes it over the z angle in each late update, leaving x
 * and y as found.
 */
#include "gameplay/CamLook.h"

#include <algorithm>

#include "platform/engine/Transform.h"
#include "platform/input/Input.h"

void CamLook::start() { transform().setLocalRotation(qel::Quat::identity()); }

void CamLook::lateUpdate() {
    rotationZ = std::clamp(rotationZ + qel::Input::GetAxis("Mouse ScrollWheel") * sensitivityZ * 10, -45.0f, 45.0f);
    const qel::Vec3 e = transform().localRotation().eulerAngles();
    transform().setLocalEulerAngles({e.x, e.y, -rotationZ});
}
