#pragma once
// Health that bullets and other damage take away; at zero the object dies once and sends its death
// message, carrying the killer, to whoever listens: the object's death handlers first, then onDeath.

#include <functional>

#include "platform/kits/DeathMessage.h"
#include "platform/kits/Hittable.h"

namespace qel {

class Damageable : public Hittable {
public:
    float health = 100.0f;
    std::function<void(const DeathMessage&)> onDeath;

    void onShot(const ShotInfo& shot) override { ApplyDamage(shot.damage, shot.shooter); }
    // Damage after death is ignored; negative damage heals nothing.
    void ApplyDamage(float amount, GameObject* killer);
    bool dead() const { return dead_; }

private:
    bool dead_ = false;
};

}  // namespace qel
