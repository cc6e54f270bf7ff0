/*
 * Breaks once, by shot or direct call, deactivating the object before onBroken runs.
 */
#include "platform/kits/BreakableTarget.h"

#include "platform/engine/GameObject.h"

namespace qel {

void BreakableTarget::onShot(const ShotInfo&) { Break(); }

void BreakableTarget::Break() {
    if (broken_) return;
    broken_ = true;
    gameObject().setActive(false);
    if (onBroken) onBroken();
}

}  // namespace qel
