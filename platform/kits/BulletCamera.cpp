/*
 * Holds the shared hit gate, which a static reset opens again.
 */
#include "platform/kits/BulletCamera.h"

#include "platform/engine/StaticReset.h"

namespace qel {

bool BulletCamera::check = true;

void BulletCamera::resetStatics() { check = true; }
QEL_REGISTER_STATIC_RESET(BulletCamera::resetStatics);

}  // namespace qel
