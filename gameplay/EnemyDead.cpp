/*
 * Credits score and objective only when the killer has a PlayerManager, then passes every death,
 * one with a null killer included, to the base handler.
 */
#include "gameplay/EnemyDead.h"

#include "game/GameManager.h"
#include "game/Objective_Handler.h"
#include "platform/engine/Engine.h"
#include "platform/kits/PlayerManager.h"

void EnemyDead::OnDead(qel::GameObject* killer) {
    if (killer && qel::PlayerManager::of(killer)) {
        if (auto* game = qel::engine().findObjectOfType<GameManager>()) game->AddScore(ScoreAdd);
        if (Objective_Handler::instance) Objective_Handler::instance->EnemyKilled();
    }
    qel::DeathHandler::OnDead(killer);
}
