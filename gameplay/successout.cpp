/*
 * Logs the name of whatever enters the trigger, then lets only objects tagged "Player" through,
 * logging them again and reporting a kill if an objective handler exists.
 */
#include "gameplay/successout.h"

#include "game/Objective_Handler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"

void successout::onTriggerEnter(qel::Collider& other) {
    const std::string& name = other.gameObject().name();
    qel::Log::write(name);
    if (other.gameObject().tag() != "Player") return;
    qel::Log::write(name);
    if (Objective_Handler::instance) Objective_Handler::instance->EnemyKilled();
}
