#include "scenes/LevelContent.h"

#include <string>

#include "game/LevelIntro.h"
#include "game/LevelTable.h"
#include "game/Objective_Handler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/kits/BreakableTarget.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace scenes {
namespace {

// Targets stand in a spread in front of the player (who stands at the origin looking along +z), all
// in clear sight so that every one can be hit from the starting point.
qel::Vec3 targetPosition(int i, int count) {
    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 1.6f;
    return {x, 1.0f + static_cast<float>(i % 3) * 0.6f, 15.0f + static_cast<float>(i % 2) * 3.0f};
}

std::vector<qel::GameObject*> buildTargets(int level, qel::GameObject& parent) {
    std::vector<qel::GameObject*> out;
    const int count = LevelTable::targetCount(level);
    for (int i = 0; i < count; ++i) {
        qel::GameObject& t = qel::engine().create(LevelContent::targetName(level, i + 1), &parent.transform());
        t.setTag("Target");
        t.transform().setLocalPosition(targetPosition(i, count));
        t.addComponent<qel::SphereCollider>().radius = level >= 23 ? 0.25f : 0.35f;
        t.addComponent<qel::BreakableTarget>().onBroken = [] {
            if (Objective_Handler::instance) Objective_Handler::instance->EnemyKilled();
        };
        out.push_back(&t);
    }
    return out;
}

void buildScenery(int environment, qel::GameObject& root) {
    qel::GameObject& ground = qel::engine().create("Ground", &root.transform());
    ground.transform().setLocalPosition({0, -0.5f, 0});
    ground.addComponent<qel::BoxCollider>().size = {200, 1, 200};
    // Props to the sides and behind the targets, never between them and the player.
    for (int i = 0; i < 2 + environment; ++i) {
        qel::GameObject& prop = qel::engine().create("Prop " + std::to_string(i + 1), &root.transform());
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        prop.transform().setLocalPosition({side * (20.0f + static_cast<float>(i) * 3.0f), 2, 10.0f + static_cast<float>(i) * 6.0f});
        prop.addComponent<qel::BoxCollider>().size = {3, 4, 3};
    }
    qel::GameObject& back = qel::engine().create("Backdrop", &root.transform());
    back.transform().setLocalPosition({0, 5, 45});
    back.addComponent<qel::BoxCollider>().size = {120, 10, 1};
}

}  // namespace

std::string LevelContent::targetName(int level, int i) {
    return (level >= 23 ? "Bottle " : "Fruit ") + std::to_string(i);
}

LevelSlots LevelContent::build(qel::Transform* camera, std::vector<qel::GameObject*> introObjects) {
    LevelSlots s;
    for (int e = 0; e < 5; ++e) {
        qel::GameObject& slot = qel::engine().create("Environment " + std::to_string(e));
        slot.setActive(false);
        slot.addComponent<qel::Prefab>().build = [e](qel::GameObject& root) { buildScenery(e, root); };
        s.environments.push_back(&slot);
    }
    const char* skyNames[4] = {"Sky Day", "Sky Dusk", "Sky Night", "Sky Storm"};
    for (const char* name : skyNames) s.skies.push_back(std::make_shared<qel::Material>(qel::Material{name}));

    for (int level = 1; level <= LevelTable::kLevels; ++level) {
        const LevelSpec spec = *LevelTable::find(level);
        qel::GameObject& slot = qel::engine().create("Level " + std::to_string(level));
        slot.setActive(false);
        // Levels whose slot is shown as well keep their targets on the slot itself, and the copy brings
        // the intro; the others bring everything in the copy. Either way one set of targets is in play,
        // and the objectives name the slot's own targets.
        std::vector<qel::GameObject*> targets = buildTargets(level, slot);
        const bool targetsInCopy = !spec.alsoShown;
        slot.addComponent<qel::Prefab>().build = [level, targetsInCopy, camera, introObjects](qel::GameObject& root) {
            if (targetsInCopy) buildTargets(level, root);
            auto& intro = qel::engine().create("Intro", &root.transform()).addComponent<LevelIntro>();
            intro.Cam = camera;
            intro.ToEnable = introObjects;
            // The intro ends before the Play button appears (0.5 s of game time into the level), so the
            // objectives are counting before the first shot can land.
            intro.delay = 0.4f;
        };
        s.levels.push_back(&slot);

        Objective kill;
        kill.type = ObjectiveTypes::Kill;
        for (qel::GameObject* t : targets) kill.AsociatedObjects.push_back({false, t});
        s.objectives.push_back(Level{{kill}});
    }
    return s;
}

}  // namespace scenes
