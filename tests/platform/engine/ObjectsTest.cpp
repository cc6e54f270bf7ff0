/*
 * Checks game objects as a tree: active state, look-up, transforms, destruction and component
 * search. An object counts as active in the hierarchy when it and its ancestors are active, and
 * the look-ups build on that state unless the inactive variant is asked for. Destruction requested
 * inside a frame is held back until its end and then takes the children too.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "tests/platform/engine/Recorder.h"
#include "tests/support/EngineHarness.h"

using qeltest::EngineHarness;
using qeltest::Recorder;
using Calls = std::vector<std::string>;

TEST(Objects, ActiveInHierarchyFollowsParents) {
    EngineHarness h;
    auto& root = h.engine().create("root");
    auto& mid = h.engine().create("mid", &root.transform());
    auto& leaf = h.engine().create("leaf", &mid.transform());
    root.setActive(false);
    EXPECT_TRUE(leaf.activeSelf());
    EXPECT_FALSE(leaf.activeInHierarchy());
    // Switches leaf off by its own flag, so bringing root back restores mid but not leaf.
    leaf.setActive(false);
    root.setActive(true);
    EXPECT_TRUE(mid.activeInHierarchy());
    EXPECT_FALSE(leaf.activeInHierarchy());
    // Reparenting under an inactive object deactivates.
    auto& other = h.engine().create("other");
    other.setActive(false);
    mid.transform().setParent(&other.transform());
    EXPECT_FALSE(mid.activeInHierarchy());
}

TEST(Objects, LookUpByNameAndTagFindsActiveObjectsOnly) {
    EngineHarness h;
    auto& a = h.engine().create("Target");
    a.setTag("Enemy");
    auto& b = h.engine().create("Target");
    b.setTag("Enemy");
    // Both objects match by name, and the one created first is returned. Once it is inactive the
    // look-up falls through to b.
    EXPECT_EQ(h.engine().find("Target"), &a);
    a.setActive(false);
    EXPECT_EQ(h.engine().find("Target"), &b);
    EXPECT_EQ(h.engine().findIncludingInactive("Target"), &a);
    EXPECT_EQ(h.engine().findGameObjectsWithTag("Enemy").size(), 1u);
    EXPECT_EQ(h.engine().findWithTag("Enemy"), &b);
    EXPECT_EQ(h.engine().find("nobody"), nullptr);
    h.engine().destroy(b);
    // No frame has run since destroy: an object destroyed between frames is gone from the look-ups
    // at once.
    EXPECT_EQ(h.engine().findWithTag("Enemy"), nullptr);
}

TEST(Objects, TransformHierarchyComposesPositionRotationAndScale) {
    EngineHarness h;
    auto& parent = h.engine().create("p");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    auto& child = h.engine().create("c", &parent.transform());
    // Scale, rotation and position apply in that order: (0, 0, 1) is doubled to (0, 0, 2), the 90
    // degree yaw turns it to (2, 0, 0), and the parent's position makes it (12, 0, 0).
    child.transform().setLocalPosition({0, 0, 1});
    const qel::Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    child.transform().setParent(nullptr);  // keeps the world position
    EXPECT_NEAR(child.transform().position().x, 12, 1e-4);
    EXPECT_EQ(parent.transform().childCount(), 0u);
    // Path look-up below a transform.
    auto& a = h.engine().create("a", &parent.transform());
    h.engine().create("b", &a.transform());
    ASSERT_NE(parent.transform().find("a/b"), nullptr);
    EXPECT_EQ(parent.transform().find("a/x"), nullptr);
}

TEST(Objects, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    EngineHarness h;
    Calls calls;
    // Destroys its victim from update and notes whether a look-up still finds it straight
    // afterwards. The pointer is then cleared, so a later update cannot touch the freed object.
    struct Killer : qel::Component {
        qel::GameObject* victim = nullptr;
        bool seenAfter = false;
        void update() override {
            if (!victim) return;
            qel::engine().destroy(*victim);
            seenAfter = qel::engine().find("victim") != nullptr;
            victim = nullptr;
        }
    };
    auto& victim = h.engine().create("victim");
    auto& child = h.engine().create("child", &victim.transform());
    child.addComponent<Recorder>(calls, "child");
    auto& killer = h.engine().create("killer").addComponent<Killer>();
    killer.victim = &victim;
    h.frame();
    EXPECT_TRUE(killer.seenAfter);
    EXPECT_EQ(h.engine().find("victim"), nullptr);
    EXPECT_EQ(h.engine().find("child"), nullptr);
    // The recorder sits on the child, so this entry shows that destroying the parent reached it.
    EXPECT_EQ(calls.back(), "child.destroy");
    // Just the killer's object is left.
    EXPECT_EQ(h.engine().objectCount(), 1u);
}

TEST(Objects, GetComponentSearchesSelfChildrenAndParents) {
    EngineHarness h;
    Calls calls;
    auto& root = h.engine().create("root");
    auto& kid = h.engine().create("kid", &root.transform());
    auto& rec = kid.addComponent<Recorder>(calls, "r");
    EXPECT_EQ(root.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Recorder>(), &rec);
    kid.setActive(false);
    // The downward search skips inactive objects unless true is passed, even when the caller
    // itself is active.
    EXPECT_EQ(root.getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Recorder>(true), &rec);
    struct Marker : qel::Component {};
    auto& m = root.addComponent<Marker>();
    // kid is still inactive here, which does not stop the upward search from reaching the active
    // root.
    EXPECT_EQ(kid.getComponentInParent<Marker>(), &m);
    EXPECT_EQ(h.engine().findObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(h.engine().findObjectOfType<Recorder>(true), &rec);
}
