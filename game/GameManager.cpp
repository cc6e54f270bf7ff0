/*
 * Counts one kill per AddScore call, whatever the score, even 0.
 */
#include "game/GameManager.h"

#include "platform/kits/HeadsUpDisplay.h"

void GameManager::start() {
    Score = 0;
    Killed = 0;
}

void GameManager::AddScore(int score) {
    Score += score;
    Killed += 1;
}

void GameManager::GameOver() {
    if (hud) hud->SetGameOver();
}
