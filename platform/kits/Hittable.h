#pragma once
// Anything a bullet can act on: the gun hands each such component of the hit object the shot.

#include "platform/engine/Component.h"
#include "platform/kits/ShotInfo.h"

namespace qel {

class Hittable : public Component {
public:
    virtual void onShot(const ShotInfo& shot) = 0;
};

}  // namespace qel
