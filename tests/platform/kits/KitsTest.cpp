/*
 * Checks first-person shooting from the rig's look and walk to the gun's shot and the target's
 * report. The helpers create their objects through the global engine, so a test builds its harness
 * first, then drives rig and gun directly or shoots by target name, running frames where start-up
 * or elapsed time matters. Damage, hit counting and the shoot action's errors get tests of their
 * own, with lambdas that count or record callbacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/kits/Kits.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineHarness.h"

using namespace qel;

namespace {

// Borrowed pointers into objects made through the engine; use them while the test's harness lives.
struct Range {
    FirstPersonRig* rig;
    SniperGun* gun;
};

// Puts the rig on the body and the gun on a child camera 1.6 above it. The links from rig to
// camera and from gun to rig let a turn of the rig steer a shot. No frame runs here, so a test can
// still set hooks before start-up.
Range makeRange(int bullets = 3) {
    GameObject& body = engine().create("Player");
    GameObject& cam = engine().create("Camera", &body.transform());
    cam.transform().setLocalPosition({0, 1.6f, 0});
    auto& rig = body.addComponent<FirstPersonRig>();
    rig.cameraTransform = &cam.transform();
    auto& gun = cam.addComponent<SniperGun>();
    gun.rig = &rig;
    gun.bulletsLoaded = bullets;
    return {&rig, &gun};
}

// The counter is captured by pointer, so it must outlive the target's callbacks.
GameObject& target(const char* name, Vec3 at, int* kills) {
    GameObject& o = engine().create(name);
    o.transform().setPosition(at);
    o.addComponent<SphereCollider>().radius = 0.3f;
    o.addComponent<BreakableTarget>().onBroken = [kills] { ++*kills; };
    return o;
}

}  // namespace

TEST(FirstPersonRig, LooksWithClampedPitchAndWalksWhereItFaces) {
    qeltest::EngineHarness h;
    Range r = makeRange();
    r.rig->look({90, 0});
    EXPECT_NEAR(r.rig->lineOfSight().direction.x, 1.0f, 1e-4f);
    r.rig->look({0, 1000});
    EXPECT_FLOAT_EQ(r.rig->pitch(), -80.0f);
    EXPECT_GT(r.rig->lineOfSight().direction.y, 0.9f) << "positive look input looks up";
    r.rig->look({0, -1000});
    // Up is negative pitch. The look down stopped at 80, so 80 of upward input ends at 0.
    r.rig->look({0, 80});  // level again
    h.frame();
    r.rig->move({0, 1});
    EXPECT_NEAR(r.rig->transform().position().x, 4.0f / 60.0f, 1e-4f) << "forward is where the body faces";
}

// The yaw stays inside one full turn either way; a turn that ends inside it is kept as it is.
TEST(FirstPersonRig, YawWrapsPastAFullTurnBothWays) {
    qeltest::EngineHarness h;
    Range r = makeRange();
    const float start = r.rig->yaw();
    struct Step {
        float turn, yaw;
    };
    // Turns add up across the steps: 350 + 20 = 370 wraps to 10, while -10 - 349.5 = -359.5 is
    // still inside the turn and stays negative. Later -0.5 + 720 = 719.5 wraps to 359.5.
    for (const Step s : {Step{350, 350}, Step{20, 10}, Step{-30, -20}, Step{-350, -10}, Step{-349.5f, -359.5f}, Step{-1, -0.5f},
                         Step{720, 359.5f}, Step{0, 359.5f}}) {
        r.rig->look({s.turn, 0});
        EXPECT_FLOAT_EQ(r.rig->yaw() - start, s.yaw) << "after turning " << s.turn;
    }
}

// A frame without input takes rest(); it must leave body and camera exactly as look({}) and move({})
// would, also after whatever else turned, aimed, limited or moved the rig between frames.
TEST(FirstPersonRig, RestLeavesWhatALookAndAWalkWithoutInputWould) {
    qeltest::EngineHarness h;
    const Range resting = makeRange(), looking = makeRange();
    struct Change {
        const char* what;
        void (*apply)(FirstPersonRig&);
    };
    // The changes pile up on both rigs, so their order counts. Aiming above the camera gives a
    // negative pitch, which the raised minimum of 5 then excludes; the next entry's maximum of -4
    // excludes 5 in turn.
    const Change changes[] = {
        {"nothing", [](FirstPersonRig&) {}},
        {"the camera rolled by another component", [](FirstPersonRig& r) {
             r.cameraTransform->setLocalRotation(Quat::euler({3, 0, -20}));
         }},
        {"a turn", [](FirstPersonRig& r) { r.look({33.3f, -12.5f}); }},
        {"aimed", [](FirstPersonRig& r) { r.aimAt({2, 3, 10}); }},
        {"the lower pitch limit raised", [](FirstPersonRig& r) { r.minPitch = 5; }},
        {"the upper pitch limit lowered", [](FirstPersonRig& r) { r.minPitch = -80, r.maxPitch = -4; }},
        {"a sensitivity without end", [](FirstPersonRig& r) { r.lookSensitivity = INFINITY; }},
        {"a sensitivity again", [](FirstPersonRig& r) { r.lookSensitivity = 2, r.minPitch = -80, r.maxPitch = 80; }},
        {"a body at -0", [](FirstPersonRig& r) { r.transform().setPosition({-0.0f, 0, 1}); }},
        {"the camera's own turn", [](FirstPersonRig& r) { r.cameraTransform->setLocalRotation(Quat::identity()); }},
    };
    for (const Change& c : changes) {
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(std::string(c.what) + ", frame " + std::to_string(frame));
            if (frame == 0) {
                c.apply(*resting.rig);
                c.apply(*looking.rig);
            }
            resting.rig->rest();
            looking.rig->look({});
            looking.rig->move(Vec2{});
            // Bits are compared because == takes -0 for 0 and fails on two identical NaNs, and
            // zero input times an infinite sensitivity is NaN.
            EXPECT_TRUE(sameBits(resting.rig->yaw(), looking.rig->yaw()));
            EXPECT_TRUE(sameBits(resting.rig->pitch(), looking.rig->pitch()));
            EXPECT_TRUE(sameBits(resting.rig->transform().localRotation(), looking.rig->transform().localRotation()));
            EXPECT_TRUE(sameBits(resting.rig->cameraTransform->localRotation(), looking.rig->cameraTransform->localRotation()));
            EXPECT_TRUE(sameBits(resting.rig->transform().localPosition(), looking.rig->transform().localPosition()));
            // Another component rolls the camera after the rig, as the camera roll does every frame.
            resting.rig->cameraTransform->setLocalRotation(Quat::euler({0, 0, 7}));
            looking.rig->cameraTransform->setLocalRotation(Quat::euler({0, 0, 7}));
        }
    }
}

TEST(SniperGun, EachShotSpendsABulletAndBreaksWhatTheSightCovers) {
    qeltest::EngineHarness h;
    Range r = makeRange(2);
    int kills = 0;
    target("Fruit A", {3, 1.6f, 10}, &kills);
    target("Fruit B", {-3, 1.6f, 10}, &kills);
    h.frame();
    GameObject* hit = nullptr;
    // The result says that a shot went off, not that it hit: the fruits stand 3 to either side of
    // the sight.
    EXPECT_TRUE(r.gun->Fire(&hit));
    EXPECT_EQ(hit, nullptr) << "straight ahead is empty";
    ASSERT_TRUE(ShootAction::shoot("Fruit A").hitTarget);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(r.gun->bulletsLoaded, 0);
    auto empty = ShootAction::shoot("Fruit B");
    EXPECT_FALSE(empty.fired);
    EXPECT_TRUE(empty.error.empty()) << "an empty gun is play, not an error";
    EXPECT_EQ(kills, 1);
}

TEST(SniperGun, ABrokenTargetReportsOnceAndIsGone) {
    qeltest::EngineHarness h;
    Range r = makeRange(5);
    int kills = 0;
    GameObject& fruit = target("Fruit", {0, 1.6f, 5}, &kills);
    target("Fruit Behind", {0, 1.6f, 9}, &kills);
    h.frame();
    r.rig->aimAt({0, 1.6f, 5});
    GameObject* hit = nullptr;
    r.gun->Fire(&hit);
    EXPECT_EQ(hit, &fruit);
    // Breaking deactivates the object, so the reference still serves for the second Break(), which
    // must not count again.
    EXPECT_FALSE(fruit.activeSelf());
    fruit.getComponent<BreakableTarget>()->Break();
    EXPECT_EQ(kills, 1);
    r.gun->Fire(&hit);
    EXPECT_EQ(hit->name(), "Fruit Behind") << "the broken target no longer stops bullets";
    EXPECT_EQ(kills, 2);
}

TEST(SniperGun, ZoomStepsNarrowTheViewWithinTheirRange) {
    qeltest::EngineHarness h;
    Range r = makeRange();
    h.frame();
    EXPECT_FLOAT_EQ(r.rig->fieldOfView, 60.0f);
    r.gun->ZoomIn();
    r.gun->ZoomIn();
    EXPECT_FLOAT_EQ(r.rig->fieldOfView, 15.0f);
    // Two steps are already taken, so five more would make 7 but stop at 3; nine steps back stop
    // at 0.
    for (int i = 0; i < 5; ++i) r.gun->ZoomIn();
    EXPECT_EQ(r.gun->zoomStep(), 3);
    for (int i = 0; i < 9; ++i) r.gun->ZoomOut();
    EXPECT_EQ(r.gun->zoomStep(), 0);
    EXPECT_FLOAT_EQ(r.rig->fieldOfView, 60.0f);
}

TEST(SniperGun, StartHookRunsBeforeStartUpAndEmptyCheckReportsOnceAfterItsDelay) {
    qeltest::EngineHarness h;
    Range r = makeRange(7);
    bool remain = false;
    int reports = 0;
    // The gun is built with 7 bullets, so finding 0 after the first frames shows that the hook
    // ran.
    r.gun->beforeStart = [](SniperGun& g) { g.bulletsLoaded = 0; };
    r.gun->targetsRemain = [&] { return remain; };
    r.gun->onEmpty = [&] { ++reports; };
    h.runFor(0.5);
    EXPECT_EQ(r.gun->bulletsLoaded, 0);
    EXPECT_EQ(reports, 0) << "no targets left: an empty gun is no failure";
    remain = true;
    // The gun has long been empty, yet the delay counts from when targets remain: 0.05 s is too
    // short, 0.15 s in all gives the report.
    h.runFor(0.05);
    EXPECT_EQ(reports, 0) << "0.1 s have not passed";
    h.runFor(0.1);
    EXPECT_EQ(reports, 1) << "one report, not one per frame of the delay";
}

TEST(Damageable, DiesOnceAndNamesTheKiller) {
    qeltest::EngineHarness h;
    GameObject& killer = engine().create("Sniper");
    auto& d = engine().create("Soldier").addComponent<Damageable>();
    d.health = 150;
    std::vector<DeathMessage> deaths;
    d.onDeath = [&](const DeathMessage& m) { deaths.push_back(m); };
    d.ApplyDamage(100, nullptr);
    // Negative damage must not heal: 150 - 100 leaves 50, which the next 60 kills, whereas 550
    // would survive it.
    d.ApplyDamage(-500, nullptr);
    EXPECT_TRUE(deaths.empty());
    d.ApplyDamage(60, &killer);
    d.ApplyDamage(60, nullptr);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].killer, &killer);
    EXPECT_EQ(deaths[0].victim, &d.gameObject());
}

TEST(BulletHitHandler, CountsOnlyWhileTheGateIsOpen) {
    qeltest::EngineHarness h;
    int kills = 0;
    auto& handler = engine().create("Target").addComponent<BulletHitHandler>();
    handler.onKill = [&] { ++kills; };
    EXPECT_TRUE(BulletCamera::check) << "open when the process starts";
    handler.onShot({});
    handler.onShot({});
    // The first shot counts and closes the gate, so the second adds neither a kill nor an effect
    // until SetCheck(true) reopens it.
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(handler.effects(), 1u);
    BulletCamera::SetCheck(true);
    handler.onShot({});
    EXPECT_EQ(kills, 2);
}

TEST(ShootAction, ClearErrorsForAMissingTargetOrGun) {
    qeltest::EngineHarness h;
    int kills = 0;
    target("Fruit", {0, 0, 5}, &kills);
    // The target exists here but no gun does; makeRange() then adds one, so the next call fails on
    // the name alone.
    EXPECT_NE(ShootAction::shoot("Fruit").error.find("no active gun"), std::string::npos);
    makeRange();
    EXPECT_NE(ShootAction::shoot("Nothing").error.find("\"Nothing\""), std::string::npos);
}
