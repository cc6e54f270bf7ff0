/*
 * Schedules the destruction before looking for an animation, so a body without one still goes.
 */
#include "gameplay/DestroyObject.h"

#include "platform/anim/Animation.h"
#include "platform/engine/Engine.h"

void DestroyObject::start() {
    invoke("Destroy", 6, [this] { qel::engine().destroy(gameObject()); });
    if (!anim) anim = gameObject().getComponent<qel::Animation>();
    if (anim) (*anim)["died"].speed = 0.3f;
}
