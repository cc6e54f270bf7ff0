#include "platform/kits/Damageable.h"

namespace qel {

void Damageable::ApplyDamage(float amount, GameObject* killer) {
    if (dead_ || amount <= 0) return;
    health -= amount;
    if (health > 0) return;
    dead_ = true;
    if (onDeath) onDeath(DeathMessage{&gameObject(), killer});
}

}  // namespace qel
