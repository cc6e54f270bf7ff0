/*
 * Both trigger callbacks go through player(), which logs the other object's name and, for the
 * "Player" tag alone, activates the effect object on entry and deactivates it on exit.
 */
#include "gameplay/triggerattack.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"

void triggerattack::player(qel::Collider& other, bool inside) {
    const std::string& name = other.gameObject().name();
    qel::Log::write(name);
    if (other.gameObject().tag() != "Player") return;
    qel::Log::write(name);
    if (fireset) fireset->setActive(inside);
}

void triggerattack::onTriggerEnter(qel::Collider& other) { player(other, true); }
void triggerattack::onTriggerExit(qel::Collider& other) { player(other, false); }
