/*
 * Turns a shot into one kill, shutting the shared gate before onKill so that the callback itself
 * may reopen it.
 */
#include "platform/kits/BulletHitHandler.h"

#include "platform/engine/Engine.h"
#include "platform/kits/BulletCamera.h"

namespace qel {

void BulletHitHandler::onShot(const ShotInfo& shot) {
    if (!BulletCamera::check) return;
    BulletCamera::check = false;
    if (onKill) onKill();
    ++effects_;
    GameObject& effect = engine().create("HitEffect");
    effect.transform().setPosition(shot.point);
}

}  // namespace qel
