/*
 * Subtracts damage from health and announces the death when none is left.
 */
#include "platform/kits/Damageable.h"

#include "platform/engine/GameObject.h"
#include "platform/kits/DeathHandler.h"

namespace qel {

void Damageable::ApplyDamage(float amount, GameObject* killer) {
    if (dead_ || amount <= 0) return;
    health -= amount;
    if (health > 0) return;
    // Set before the handlers run, so damage they deal back cannot start a second death.
    dead_ = true;
    for (DeathHandler* h : gameObject().getComponents<DeathHandler>()) h->OnDead(killer);
    if (onDeath) onDeath(DeathMessage{&gameObject(), killer});
}

}  // namespace qel
