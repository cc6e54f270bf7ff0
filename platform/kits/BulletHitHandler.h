#pragma once
// The bullet-camera kit's hit handler on a target: while the gate is open a hit closes it, reports one
// kill and leaves a hit effect; while the gate is closed a hit does nothing.

#include <cstddef>
#include <functional>

#include "platform/kits/Hittable.h"

namespace qel {

class BulletHitHandler : public Hittable {
public:
    std::function<void()> onKill;

    void onShot(const ShotInfo& shot) override;
    std::size_t effects() const { return effects_; }

private:
    std::size_t effects_ = 0;
};

}  // namespace qel
