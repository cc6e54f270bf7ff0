/*
 * Adds up one run's score and kills and rewrites scoreText; each AddScore() call is one kill,
 * whatever its points.
 */
#include "game/GameManager.h"

#include <string>

#include "platform/ui/Text.h"

#include "platform/kits/HeadsUpDisplay.h"

void GameManager::start() {
    Score = 0;
    Killed = 0;
    if (scoreText) scoreText->text = std::to_string(Score);
}

void GameManager::AddScore(int score) {
    Score += score;
    Killed += 1;
    if (scoreText) scoreText->text = std::to_string(Score);
}

void GameManager::GameOver() {
    if (hud) hud->SetGameOver();
}
