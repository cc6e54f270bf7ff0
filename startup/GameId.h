#pragma once
// Stores the file-name prefix of the game variant's asset files under "GameId" when the first scene
// starts, so that one build can carry the assets of several variants.

#include <string>

#include "platform/engine/Component.h"

class GameId : public qel::Component {
public:
    // Scene data.
    std::string gameid;

    void awake() override;
};
