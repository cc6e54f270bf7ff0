#pragma once
// One bullet's hit as the target receives it: where, how hard, and who fired.

#include "platform/engine/Math.h"

namespace qel {

class GameObject;

struct ShotInfo {
    Vec3 point;
    Vec3 normal;
    float damage = 0;
    GameObject* shooter = nullptr;
};

}  // namespace qel
