/*
 * Looks the terrain up in the engine on each call; nothing is cached here.
 */
#include "platform/physics/Terrain.h"

#include "platform/engine/Engine.h"

namespace qel {

Terrain* Terrain::activeTerrain() { return engine().findObjectOfType<Terrain>(); }

}  // namespace qel
