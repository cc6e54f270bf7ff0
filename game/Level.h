#pragma once
// The objectives of one level, in the order the player meets them.

#include <vector>

#include "game/Objective.h"

struct Level {
    std::vector<Objective> All;
};
