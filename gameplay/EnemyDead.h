#pragma once
// An enemy's death: killed by the player it adds `ScoreAdd` to the score and counts as a kill of the
// level's objective; any other death (a fall, a crushing crate) counts for nothing.

#include "platform/kits/DeathHandler.h"

class EnemyDead : public qel::DeathHandler {
public:
    int ScoreAdd = 250;

    void OnDead(qel::GameObject* killer) override;
};
