// Enemies and spawners under a fixed seed, the deaths that count and those that do not, the trigger
// zones, and the mission screen that holds them.

#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "game/Objective_Handler.h"
#include "gameplay/EdgeClimbTriggerActivate.h"
#include "gameplay/Enemy.h"
#include "gameplay/EnemyDead.h"
#include "gameplay/EnemySpawner1.h"
#include "gameplay/Spawner.h"
#include "gameplay/Spawner1.h"
#include "gameplay/successout.h"
#include "gameplay/triggerattack.h"
#include "platform/anim/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Renderer.h"
#include "platform/kits/Damageable.h"
#include "platform/kits/PlayerManager.h"
#include "platform/kits/ShootAction.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Terrain.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "scenes/BuildList.h"
#include "tests/support/EngineHarness.h"

namespace {

using qel::Vec3;

qel::GameObject& ground(bool terrain, float top = 0) {
    qel::GameObject& g = qel::engine().create("Ground");
    // The box is 1 thick and placed by its centre, so half a unit below top puts its upper face
    // exactly at top.
    g.transform().setPosition({0, top - 0.5f, 0});
    g.addComponent<qel::BoxCollider>().size = {1000, 1, 1000};
    if (terrain) g.addComponent<qel::Terrain>();
    return g;
}

// An inactive template whose copies carry only a marker box.
qel::GameObject& crateTemplate(const char* tag) {
    qel::GameObject& t = qel::engine().create("Crate");
    t.setTag(tag);
    // The template carries the same tag as its copies. Being inactive keeps it out of tagged(), so
    // the counts in the tests are of copies alone.
    t.setActive(false);
    t.addComponent<qel::Prefab>().build = [](qel::GameObject& root) { root.addComponent<qel::BoxCollider>(); };
    return t;
}

std::vector<qel::GameObject*> tagged(const char* tag) { return qel::engine().findGameObjectsWithTag(tag); }

// A level whose single Kill objective wants `kills`.
Objective_Handler& objectives(int kills) {
    auto& h = qel::engine().create("ObjectiveHandler").addComponent<Objective_Handler>();
    Objective kill;
    kill.type = ObjectiveTypes::Kill;
    h.AllObjectives = {Level{{kill, kill}}};
    // This is the running count that kills and zone entries lower. The tests read it back to see
    // whether something counted.
    h.Enemies = kills;
    return h;
}

// Covers a spawner with no interval set: its pace is counted in frames, its cap is enemyCount, and
// positions and sizes are random within bounds.
TEST(SpawnerTest, EveryTenFramesWithoutAnIntervalUntilTheCapThenAtOnceWhenAPlaceFrees) {
    qeltest::EngineHarness h(60, 3);
    qel::GameObject& spawnerObject = qel::engine().create("Spawner");
    spawnerObject.transform().setPosition({5, 0, 5});
    auto& marker = spawnerObject.addComponent<qel::Renderer>();
    auto& s = spawnerObject.addComponent<Spawner>();
    s.Objectman = &crateTemplate("Crate");
    s.enemyCount = 3;
    s.radiun = 4;
    std::vector<std::size_t> counts;
    for (int f = 1; f <= 45; ++f) {
        h.frame();
        // Samples fall on frames 10, 20, 30 and 40. The first three each find one more crate, and
        // the fourth finds the cap of 3 holding.
        if (f % 10 == 0) counts.push_back(tagged("Crate").size());
    }
    EXPECT_FALSE(marker.enabled()) << "the spawner's own marker is hidden";
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 3}));
    for (qel::GameObject* c : tagged("Crate")) {
        const Vec3 p = c->transform().position(), scale = c->transform().localScale();
        // The spawner stands at x 5 with a radius of 4, so copies land from 1 up to but not
        // including 9.
        EXPECT_GE(p.x, 1);
        EXPECT_LT(p.x, 9);
        EXPECT_EQ(p.y, 20);
        EXPECT_GE(scale.x, 5);
        EXPECT_LT(scale.x, 20);
        EXPECT_EQ(scale.y, 1) << "the template's old x scale";
        EXPECT_EQ(scale.y, scale.z);
    }
    // The timer counted on while full, so a freed place fills in the very next frame.
    qel::engine().destroy(*tagged("Crate").front());
    // Read without running a frame: a destroyed object leaves the tag search at once.
    EXPECT_EQ(tagged("Crate").size(), 2u);
    h.frame();
    EXPECT_EQ(tagged("Crate").size(), 3u);
}

// Runs the same scene with and without a Terrain component. The ground's box is there both times,
// so a collider alone does not decide the height.
TEST(SpawnerTest, TimedSpawnerStandsCopiesOnTheTerrainOrHighAboveWithoutOne) {
    for (bool terrain : {true, false}) {
        SCOPED_TRACE(terrain);
        qeltest::EngineHarness h(60, 5);
        ground(terrain, 2);
        qel::GameObject& o = qel::engine().create("Spawner1");
        o.transform().setPosition({0, 3, 0});
        auto& s = o.addComponent<Spawner1>();
        s.Objectman = &crateTemplate("Crate");
        s.enemyCount = 2;
        s.radiun = 5;
        h.runFor(2.9);
        // The first copy is due at about 3 seconds: none after 2.9, one after 3.1.
        EXPECT_TRUE(tagged("Crate").empty());
        h.runFor(0.2);
        ASSERT_EQ(tagged("Crate").size(), 1u);
        // With terrain the height is 2 + 1 = 3. Without it the spawner's own height of 3 counts
        // twice, 3 + 3 + 101 = 107.
        EXPECT_FLOAT_EQ(tagged("Crate")[0]->transform().position().y, terrain ? 3.0f : 3 + 3 + 101.0f)
            << "terrain top + 1; else the spawner's height doubled, + 101";
        // At the pace of the first copy, ten more seconds leave room for several, so stopping at 2
        // is the cap's doing.
        h.runFor(10);
        EXPECT_EQ(tagged("Crate").size(), 2u) << "the cap";
    }
}

// Plain pointers to an enemy and its parts, for the tests to read and set. The rig owns and frees
// nothing.
struct EnemyRig {
    qel::GameObject* object;
    Enemy* enemy;
    qel::CharacterController* controller;
};

EnemyRig makeEnemy(Vec3 at) {
    qel::GameObject& o = qel::engine().create("Enemy");
    o.transform().setPosition(at);
    auto& cc = o.addComponent<qel::CharacterController>();
    // Raises the capsule so that an enemy standing on ground at height 0 has its own position at y
    // 0, which the falling test relies on.
    cc.center = {0, 1, 0};
    auto& anim = o.addComponent<qel::Animation>();
    // The clip names matter: the tests compare playing() with "Run" and "Idle".
    anim.AddClip("Run", 1, true);
    anim.AddClip("Idle", 1, true);
    auto& e = o.addComponent<Enemy>();
    return {&o, &e, &cc};
}

// Follows one enemy for 3000 frames and checks that each decision stays in range and that the
// animation matches the state in every frame.
TEST(EnemyTest, DecidesEveryFewHundredFramesBetweenRunningAndIdlingOnTheSeededSource) {
    qeltest::EngineHarness h(60, 11);
    ground(false);
    EnemyRig r = makeEnemy({0, 0, 0});
    int decisions = 0, runs = 0, idles = 0;
    // Makes the first frame count as a decision, since no countdown value in range equals -2.
    int last = -1;
    for (int f = 0; f < 3000; ++f) {
        h.frame();
        Enemy& e = *r.enemy;
        // timethink drops by one a frame. Any other change means that a new countdown was drawn,
        // which is the only outward sign of a decision.
        if (e.timethink != last - 1) {
            ++decisions;
            EXPECT_GE(e.timethink, 100);
            EXPECT_LT(e.timethink, 500);
            EXPECT_GE(e.targetPosition.x, -200);
            EXPECT_LT(e.targetPosition.x, 200);
        }
        last = e.timethink;
        EXPECT_EQ(e.targetPosition.y, r.object->transform().position().y) << "never looks up or down";
        if (e.state == 0) {
            ++runs;
            EXPECT_EQ(r.object->getComponent<qel::Animation>()->playing(), "Run");
        } else {
            ++idles;
            // An idling enemy must have its direction cleared, not just its animation changed.
            EXPECT_EQ(e.moveDirection, (Vec3{}));
            EXPECT_EQ(r.object->getComponent<qel::Animation>()->playing(), "Idle");
        }
    }
    // Countdowns run from 100 to 499 frames. 3000 frames hold at least 3000 / 500 = 6 of them and
    // at most 3000 / 100 = 30, plus the one drawn in the first frame.
    EXPECT_GE(decisions, 6);
    EXPECT_LE(decisions, 31);
    EXPECT_GT(runs, 0);
    EXPECT_GT(idles, 0);
    EXPECT_TRUE(r.enemy->isGrounded);

    // The same seed walks the same way.
    const Vec3 end = r.object->transform().position();
    qeltest::EngineHarness again(60, 11);
    ground(false);
    EnemyRig r2 = makeEnemy({0, 0, 0});
    again.runFrames(3000);
    // Compared without a tolerance: an added or reordered random draw in the walk would send the
    // second enemy elsewhere.
    EXPECT_EQ(r2.object->transform().position(), end);
}

TEST(EnemyTest, FallsUnderGravityOntoTheGroundAndStaysThere) {
    qeltest::EngineHarness h(60, 1);
    ground(false);
    EnemyRig r = makeEnemy({0, 6, 0});
    // Keeps the enemy idle for the whole test. It runs about 170 frames, far fewer than 10000, so
    // no decision comes and nothing but the fall moves it.
    r.enemy->timethink = 10000;
    r.enemy->state = 1;
    h.frame();
    EXPECT_FALSE(r.enemy->isGrounded);
    h.runFor(0.3);
    // Downward speed is negative. It passes 20 units a second within the first 0.3 seconds.
    EXPECT_LT(r.enemy->fallvelocity, -20);
    h.runFor(1.5);
    EXPECT_TRUE(r.enemy->isGrounded);
    EXPECT_NEAR(r.object->transform().position().y, 0.0f, 1e-3f);
    h.runFor(1);
    // The same height a second later shows that the enemy neither sinks nor bounces once grounded.
    EXPECT_NEAR(r.object->transform().position().y, 0.0f, 1e-3f);
}

// The blow is the same in each case and only its source differs, so score and count depend on the
// killer alone. A null killer stands for the world.
TEST(EnemyTest, OnlyAKillByThePlayerScoresAndCounts) {
    struct Case {
        const char* killer;  // "player", "world" (null), "crate"
        int score;
        int enemiesLeft;
    };
    for (Case c : {Case{"player", 250, 4}, Case{"world", 0, 5}, Case{"crate", 0, 5}}) {
        SCOPED_TRACE(c.killer);
        qeltest::EngineHarness h;
        auto& game = qel::engine().create("GameManager").addComponent<GameManager>();
        Objective_Handler& handler = objectives(5);
        qel::GameObject& player = qel::engine().create("Player");
        player.addComponent<qel::PlayerManager>();
        // The killer handed over is the gun, which does not carry PlayerManager itself. The credit
        // has to reach the player it hangs from.
        qel::GameObject& gun = qel::engine().create("SniperGun", &player.transform());
        qel::GameObject& crate = qel::engine().create("FallingCrate");
        qel::GameObject& enemy = qel::engine().create("Enemy");
        auto& health = enemy.addComponent<qel::Damageable>();
        enemy.addComponent<EnemyDead>();
        // One frame lets the new components start before the damage arrives.
        h.frame();
        const std::string k = c.killer;
        health.ApplyDamage(500, k == "player" ? &gun : k == "crate" ? &crate : nullptr);
        EXPECT_EQ(game.Score, c.score);
        EXPECT_EQ(handler.Enemies, c.enemiesLeft);
    }
}

// Walks one player through four zones set 10 apart along z. They are 2 wide, so no position
// touches two of them.
TEST(TriggerZones, EntriesCountKillsTheFireFollowsThePlayerAndTheArmingLineOpensAZone) {
    qeltest::EngineHarness h;
    Objective_Handler& handler = objectives(10);
    qel::GameObject& player = qel::engine().create("Player");
    player.setTag("Player");
    player.addComponent<qel::BoxCollider>();
    qel::GameObject& crate = qel::engine().create("Crate");
    crate.addComponent<qel::BoxCollider>();
    crate.transform().setPosition({0, 50, 0});

    // The return type is spelled out because a lambda would otherwise return the object by value.
    auto zone = [](const char* name, Vec3 at) -> qel::GameObject& {
        qel::GameObject& z = qel::engine().create(name);
        z.transform().setPosition(at);
        auto& c = z.addComponent<qel::BoxCollider>();
        c.size = {2, 2, 2};
        c.isTrigger = true;
        return z;
    };
    qel::GameObject& finish = zone("Finish", {0, 0, 10});
    finish.addComponent<successout>();
    qel::GameObject& fireZone = zone("FireZone", {0, 0, 20});
    qel::GameObject& fire = qel::engine().create("Fire");
    fire.setActive(false);
    fireZone.addComponent<triggerattack>().fireset = &fire;
    qel::GameObject& armed = zone("Armed", {0, 0, 30});
    // Only the collider is off. The zone and its successout stay in place and begin to work once
    // the arming line turns the collider on.
    armed.getComponent<qel::BoxCollider>()->setEnabled(false);
    armed.addComponent<successout>();
    zone("ArmingLine", {0, 0, 40}).addComponent<EdgeClimbTriggerActivate>().triggerToActivate = armed.getComponent<qel::BoxCollider>();

    auto at = [&](qel::GameObject& o, Vec3 p) {
        o.transform().setPosition(p);
        // Entering and leaving are noticed while frames run. Without these frames, two moves in a
        // row would look like one and a visit could be missed.
        h.runFrames(3);
    };
    at(player, {0, 0, 0});
    at(crate, {0, 0, 10});  // something else enters: logged, not counted
    EXPECT_EQ(handler.Enemies, 10);
    at(crate, {0, 50, 0});
    at(player, {0, 0, 10});
    // The player must leave before entering again, since staying inside counts once. The two
    // entries take the count from 10 to 8.
    at(player, {0, 0, 0});
    at(player, {0, 0, 10});
    EXPECT_EQ(handler.Enemies, 8) << "two entries, two kills";
    at(player, {0, 0, 20});
    EXPECT_TRUE(fire.activeSelf());
    // The fire zone spans z 19 to 21, so 25 is outside and the fire must go out.
    at(player, {0, 0, 25});
    EXPECT_FALSE(fire.activeSelf());
    at(player, {0, 0, 30});
    EXPECT_EQ(handler.Enemies, 8) << "the zone is not armed yet";
    at(player, {0, 0, 40});
    EXPECT_TRUE(armed.getComponent<qel::BoxCollider>()->enabled());
    // Crossing the arming line counts no kill itself. Only the later entry at z 30 lowers the
    // count to 7.
    EXPECT_EQ(handler.Enemies, 8);
    at(player, {0, 0, 30});
    EXPECT_EQ(handler.Enemies, 7);

    std::vector<std::string> names;
    for (const auto& e : qel::Timeline::global().events())
        if (e.kind == "log" && (e.str("text") == "Crate" || e.str("text") == "Player")) names.push_back(e.str("text"));
    ASSERT_GE(names.size(), 3u);
    // Later entries log names too, so only the first three are compared: the crate's entry, then
    // the player's first.
    EXPECT_EQ(names[0], "Crate") << "once for anything else";
    EXPECT_EQ(names[1], "Player") << "twice for the player";
    EXPECT_EQ(names[2], "Player");
}

TEST(PresenceCheck, ActiveWhileThePlayerIsNearerThanTheSpawnersXScaleOrAlwaysWhenNotAsked) {
    qeltest::EngineHarness h;
    qel::GameObject& player = qel::engine().create("Player");
    player.setTag("Player");
    qel::GameObject& o = qel::engine().create("PresenceCheck");
    o.transform().setLocalScale({10, 1, 1});
    auto& p = o.addComponent<EnemySpawner1>();
    struct Case {
        float distance;
        bool enter;
        bool active;
    };
    // One component goes through all four cases, so its answer must switch both ways. The limit is
    // strict: with an x scale of 10, a distance of 9.9 is near and 10 is not.
    for (Case c : {Case{9.9f, true, true}, Case{10, true, false}, Case{50, true, false}, Case{50, false, true}}) {
        p.PlayerEnter = c.enter;
        player.transform().setPosition({c.distance, 0, 0});
        h.frame();
        EXPECT_EQ(p.OnActive, c.active) << c.distance << " " << c.enter;
    }
}

TEST(MissionScreen, EnemiesComeAndAShotOneScoresWhileTheDropSpawnerKeepsItsCap) {
    qeltest::EngineHarness h(60, 7);
    qel::Settings::setStore(nullptr);
    scenes::registerBuildList(h.engine().scenes());
    // Set before the scene is loaded, so the level is already chosen when the screen is built.
    qel::Settings::SetInt("CurrentLevel", 1);
    h.engine().scenes().loadScene("GamePlay");
    h.runFor(0.6);
    ASSERT_TRUE(qel::Ui::tap("PlayButton"));
    h.runFor(12);
    // Exact numbers after 12 seconds show that each spawner has filled up and stopped at its cap.
    EXPECT_EQ(tagged("Enemy").size(), 3u);
    EXPECT_EQ(tagged("Runner").size(), 2u);
    for (qel::GameObject* e : tagged("Enemy")) EXPECT_TRUE(e->getComponent<Enemy>()->isGrounded) << e->name();
    auto* game = qel::engine().findObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    // The shot goes to a spawned copy, whose name carries "(Clone)" after the template's name.
    const qel::ShootAction::Result shot = qel::ShootAction::shoot("Enemy(Clone)");
    EXPECT_TRUE(shot.hitTarget) << shot.error;
    h.frame();
    EXPECT_EQ(game->Score, 250);
    EXPECT_NE(qel::engine().find("DeadBody"), nullptr);
    // Half a second over the body's 6, so the check does not hang on the exact frame of its
    // removal.
    h.runFor(6.5);
    EXPECT_EQ(qel::engine().find("DeadBody"), nullptr) << "the body is gone after 6 s";
}

}  // namespace
