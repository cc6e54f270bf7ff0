#include "scenes/LevelContent.h"

#include <string>

#include "game/GameManager.h"
#include "game/LevelIntro.h"
#include "game/LevelTable.h"
#include "game/Objective_Handler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Prefab.h"
#include "platform/kits/BreakableTarget.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace scenes {
namespace {

// Targets stand in a spread in front of the player (who stands at the origin looking along +z), all
// in clear sight so that every one can be hit from the starting point.
constexpr int kTargetPoints = 100;

qel::Vec3 targetPosition(int i, int count) {
    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 1.6f;
    return {x, 1.0f + static_cast<float>(i % 3) * 0.6f, 15.0f + static_cast<float>(i % 2) * 3.0f};
}

std::shared_ptr<const qel::Material> material(const char* name, float r, float g, float b) {
    return std::make_shared<qel::Material>(qel::Material{name, r, g, b, 1});
}

void look(qel::GameObject& o, qel::MeshRenderer::Mesh mesh, std::shared_ptr<const qel::Material> m) {
    auto& r = o.addComponent<qel::MeshRenderer>();
    r.mesh = mesh;
    r.material = std::move(m);
}

// Fruits take turns through these; bottles are green glass.
const std::shared_ptr<const qel::Material>& fruitMaterial(int i) {
    static const std::shared_ptr<const qel::Material> fruits[] = {
        material("Apple", 0.85f, 0.1f, 0.12f), material("Orange", 1.0f, 0.55f, 0.05f),
        material("Lemon", 0.98f, 0.88f, 0.15f), material("Plum", 0.5f, 0.15f, 0.55f)};
    return fruits[i % 4];
}

std::vector<qel::GameObject*> buildTargets(int level, qel::GameObject& parent) {
    std::vector<qel::GameObject*> out;
    const int count = LevelTable::targetCount(level);
    for (int i = 0; i < count; ++i) {
        qel::GameObject& t = qel::engine().create(LevelContent::targetName(level, i + 1), &parent.transform());
        t.setTag("Target");
        t.transform().setLocalPosition(targetPosition(i, count));
        t.addComponent<qel::SphereCollider>().radius = level >= 23 ? 0.25f : 0.35f;
        if (level >= 23) look(t, qel::MeshRenderer::Mesh::Bottle, material("Bottle Glass", 0.15f, 0.55f, 0.25f));
        else look(t, qel::MeshRenderer::Mesh::Sphere, fruitMaterial(i));
        auto& target = t.addComponent<qel::BreakableTarget>();
        target.points = kTargetPoints;
        target.onBroken = [] {
            // A target is worth 100 points on the score.
            if (auto* game = qel::engine().findObjectOfType<GameManager>()) game->AddScore(kTargetPoints);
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
    // Each environment has a ground of its own: meadow, dry grass, sand, snow, dark soil.
    static const float grounds[5][3] = {{0.3f, 0.55f, 0.2f}, {0.55f, 0.55f, 0.25f}, {0.8f, 0.7f, 0.45f}, {0.85f, 0.88f, 0.92f}, {0.3f, 0.25f, 0.2f}};
    const float* g = grounds[environment % 5];
    look(ground, qel::MeshRenderer::Mesh::Box, material("Ground", g[0], g[1], g[2]));
    // Props to the sides and behind the targets, never between them and the player.
    for (int i = 0; i < 2 + environment; ++i) {
        qel::GameObject& prop = qel::engine().create("Prop " + std::to_string(i + 1), &root.transform());
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        prop.transform().setLocalPosition({side * (20.0f + static_cast<float>(i) * 3.0f), 2, 10.0f + static_cast<float>(i) * 6.0f});
        prop.addComponent<qel::BoxCollider>().size = {3, 4, 3};
        look(prop, qel::MeshRenderer::Mesh::Box, material("Crate", 0.55f, 0.38f, 0.2f));
    }
    qel::GameObject& back = qel::engine().create("Backdrop", &root.transform());
    back.transform().setLocalPosition({0, 5, 45});
    // As wide as the ground, so a wide window shows no end of it.
    back.addComponent<qel::BoxCollider>().size = {200, 10, 1};
    look(back, qel::MeshRenderer::Mesh::Box, material("Hills", 0.42f, 0.58f, 0.45f));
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
    s.skies = {material("Sky Day", 0.45f, 0.7f, 0.95f), material("Sky Dusk", 0.85f, 0.5f, 0.35f),
               material("Sky Night", 0.06f, 0.08f, 0.2f), material("Sky Storm", 0.4f, 0.42f, 0.48f)};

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
