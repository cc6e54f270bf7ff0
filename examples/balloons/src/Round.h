#pragma once
// A round (build index 5): balloons rise from the bottom of the screen, one every `spawnEvery` seconds;
// a tap pops one for a point, one that reaches the top costs a life. With no life left the round is
// over: its panel shows the score, the round's interstitial is asked for, and one rewarded video a
// round buys one more life, after which the round goes on. Balloons are named Balloon1, Balloon2, ...
// in the order they rise, so a scenario can tap them by name.

#include <vector>

#include "platform/engine/Component.h"

namespace qel {
class GameObject;
class Text;
}  // namespace qel

namespace balloons {

class Round : public qel::Component {
public:
    // Scene data.
    qel::GameObject* field = nullptr;  // the balloons' parent
    qel::Text* scoreText = nullptr;
    qel::Text* livesText = nullptr;
    qel::GameObject* overPanel = nullptr;
    qel::Text* overText = nullptr;
    qel::GameObject* extraLifeButton = nullptr;
    int lives = 3;
    float spawnEvery = 1.0f;
    float riseSeconds = 4.0f;

    void start() override;
    void update() override;
    void onDestroy() override;

    void ExtraLife();
    void ToMenu();

    // The best score of this device ("BestScore").
    static int best();

private:
    struct Balloon {
        qel::GameObject* object;
        float x;
        float age;
    };
    void spawn();
    void pop(qel::GameObject* object);
    void escape(std::size_t index);
    void over();
    void grantLife();
    void showPanel(bool on);
    void refresh();

    std::vector<Balloon> balloons_;
    float untilNext_ = 0;
    int spawned_ = 0;
    int score_ = 0;
    bool over_ = false;
    bool extraLifeUsed_ = false;
};

void buildRound();

}  // namespace balloons
