#pragma once
// One objective of a level; for a Kill objective its associated objects are the targets to destroy.

#include <vector>

#include "game/AssociatedObject.h"
#include "game/ObjectiveTypes.h"

struct Objective {
    ObjectiveTypes type = ObjectiveTypes::Kill;
    std::vector<AssociatedObject> AsociatedObjects;
};
