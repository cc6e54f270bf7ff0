#pragma once
// Score and kill counter of a level run; also tells the heads-up display when the player is dead.

#include "platform/engine/Component.h"

namespace qel {
class HeadsUpDisplay;
class Text;
}  // namespace qel

class GameManager : public qel::Component {
public:
    int Score = 0;
    int Killed = 0;
    qel::HeadsUpDisplay* hud = nullptr;
    // The heads-up display's score, kept up to date.
    qel::Text* scoreText = nullptr;

    void start() override;
    void AddScore(int score);
    void GameOver();
};
