#pragma once
// The play screen's level data: the 24 level-content slots, the 5 environment slots, the 4 skies and
// the objectives of every level index. Targets are fruits (bottles in levels 23 and 24), as many as the
// level's objective text names; each reports one kill when it breaks.

#include <memory>
#include <vector>

#include "game/Level.h"
#include "platform/engine/Material.h"

namespace qel {
class GameObject;
class Transform;
}  // namespace qel

namespace scenes {

struct LevelSlots {
    std::vector<qel::GameObject*> levels;        // slot n-1: level n
    std::vector<qel::GameObject*> environments;  // slots 0..4
    std::vector<std::shared_ptr<const qel::Material>> skies;
    std::vector<Level> objectives;  // per level index 0..23
};

class LevelContent {
public:
    // `camera` turns for the intro; `introObjects` are shown while it runs.
    static LevelSlots build(qel::Transform* camera, std::vector<qel::GameObject*> introObjects);
    // Name of target i (1-based) of a level: "Fruit i" or "Bottle i".
    static std::string targetName(int level, int i);
};

}  // namespace scenes
