/*
 * Casts rays at spheres and boxes placed by hand and checks which collider is hit, how far away
 * and with what normal. The helpers create objects through the global engine, so the harness must
 * exist first. No test runs a frame: moves, switches and destruction must show in the very next
 * cast.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineHarness.h"

using namespace qel;

namespace {

GameObject& sphere(const char* name, Vec3 at, float radius = 0.5f) {
    GameObject& o = engine().create(name);
    o.transform().setPosition(at);
    o.addComponent<SphereCollider>().radius = radius;
    return o;
}

// The size is the full edge length, so a face lies half of it from the centre.
GameObject& box(const char* name, Vec3 at, Vec3 size) {
    GameObject& o = engine().create(name);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().size = size;
    return o;
}

}  // namespace

TEST(Raycast, NearestColliderAlongTheRayWins) {
    qeltest::EngineHarness h;
    sphere("far", {0, 0, 10});
    sphere("near", {0, 0, 5});
    // Its near face is also 4.5 from the origin, but on the negative side, so a cast that ignored
    // the ray's sense would find a tie.
    box("behind", {0, 0, -5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject().name(), "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

TEST(Raycast, SkipsTriggersInactiveObjectsDisabledCollidersAndWhatIsOutOfRange) {
    qeltest::EngineHarness h;
    sphere("trigger", {0, 0, 2}).getComponent<SphereCollider>()->isTrigger = true;
    sphere("inactive", {0, 0, 3}).setActive(false);
    sphere("disabled", {0, 0, 4}).getComponent<SphereCollider>()->setEnabled(false);
    sphere("target", {0, 0, 8});
    RaycastHit hit;
    // The target's surface is at 8 - 0.5 = 7.5: a range of 7 falls short, and a range of exactly
    // 7.5 still hits. The three spheres in front would be nearer if they were not skipped.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 7.0f));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 7.5f));
    EXPECT_EQ(hit.gameObject().name(), "target");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "a zero direction casts nothing";
}

TEST(Raycast, ShapesFollowRotationScaleAndParents) {
    qeltest::EngineHarness h;
    GameObject& parent = engine().create("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = box("child", {}, {1, 1, 1});
    // With false the child keeps its local values, so it moves to x = 10 and doubles in size with
    // the parent instead of staying at the origin.
    child.transform().setParent(&parent.transform(), false);
    child.transform().setLocalEulerAngles({0, 45, 0});
    // A unit box scaled by 2 and turned 45 degrees: its corner reaches sqrt(2) from the centre.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 1.5f}, {1, 0, 0}, hit)) << "passes beyond the corner";
}

TEST(Raycast, FromInsideAShapeReportsTheExitAndMissesWhatIsBehind) {
    qeltest::EngineHarness h;
    box("room", {}, {4, 4, 4});
    sphere("ball", {0, 0, -3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject().name(), "room");
    // The ray starts at the room's centre and leaves through the face at 4 / 2 = 2. The normal is
    // that face's outward one, so it points along the ray here, not against it.
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-4f);
}

TEST(Raycast, ColliderCentreIsOffsetInLocalSpace) {
    qeltest::EngineHarness h;
    GameObject& o = sphere("offset", {0, 0, 5});
    o.getComponent<SphereCollider>()->center = {0, 2, 0};
    RaycastHit hit;
    // The centre is lifted to y = 2 and the radius is 0.5, so the sphere starts at y = 1.5 and a
    // ray at y = 0 passes below it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, hit));
    Vec3 c = o.getComponent<SphereCollider>()->worldCenter();
    EXPECT_NEAR(c.y, 2.0f, 1e-5f);
    EXPECT_NEAR(c.z, 5.0f, 1e-5f);
}

TEST(Raycast, ShapesAtTheSameDistanceGoToTheColliderAddedFirstWhateverWasEnabledLast) {
    qeltest::EngineHarness h;
    // Two grounds whose tops are both at y = 0, as a level's ground and a mission's terrain are.
    GameObject& first = box("first", {0, -0.5f, 0}, {10, 1, 10});
    box("second", {0, -1, 0}, {10, 2, 10});
    RaycastHit hit;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.gameObject().name(), "first") << "round " << round;
        // Off and on again: the first object's collider is now the registry's last member.
        first.setActive(false);
        first.setActive(true);
    }
    // With the first box out of the way the tie is gone, which shows that the second was a real
    // candidate in both rounds.
    first.getComponent<BoxCollider>()->setEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject().name(), "second");
}

TEST(Raycast, ShapesUnderAnInactiveParentAreNotHitUntilItIsActiveAgain) {
    qeltest::EngineHarness h;
    GameObject& parent = engine().create("parent");
    GameObject& child = sphere("child", {0, 0, 5});
    child.transform().setParent(&parent.transform());
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    parent.setActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    parent.setActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Destroying the parent takes the child's collider along at once, before a frame has run; the
    // child reference must not be used after this.
    engine().destroy(parent);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}
