#pragma once
// Marks an object's collider as the scene's terrain: the ground that spawners stand copies on.

#include "platform/engine/Component.h"

namespace qel {

class Terrain : public Component {
public:
    // The first active terrain of the loaded scenes, or null.
    static Terrain* activeTerrain();
};

}  // namespace qel
