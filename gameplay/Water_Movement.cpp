/*
 * Looks up the renderer once, then each frame sets both texture offsets from absolute time: at 10
 * s they are -(0.1 * 10 + 1) = -2.
 */
#include "gameplay/Water_Movement.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Time.h"

void Water_Movement::start() { rend = gameObject().getComponent<qel::Renderer>(); }

void Water_Movement::update() {
    if (!rend || !rend->material) return;
    const float o = -(0.1f * static_cast<float>(qel::Time::time()) + 1);
    rend->material->mainTextureOffset = {o, o};
}
