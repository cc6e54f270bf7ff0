// Turns a transform takes later: whatever reads the rotation, and whenever, sees bit for bit what
// taking each product at once would have given.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/engine/Engine.h"
#include "tests/support/EngineHarness.h"

using qel::Quat;
using qel::Vec3;
using qeltest::EngineHarness;

namespace {

bool sameBits(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }

}  // namespace

TEST(TransformTurn, ReadsSeeTheProductsTakenInOrderWhateverComesBetween) {
    EngineHarness h;
    qel::Transform& parent = h.engine().create("parent").transform();
    qel::Transform& t = h.engine().create("child", &parent).transform();
    parent.setLocalRotation(Quat::angleAxis(10, Vec3::up()));
    Quat a = Quat::angleAxis(0.37f, Vec3::forward());
    const Quat b = Quat::angleAxis(-1.1f, Vec3::right());
    Quat eager = t.localRotation();
    const auto turn = [&](const Quat& q, int n) {
        for (int i = 0; i < n; ++i) {
            t.turnLater(q);
            eager = eager * q;
        }
    };

    turn(a, 500);
    EXPECT_TRUE(sameBits(t.localRotation(), eager)) << "a read takes every pending product";
    turn(a, 3);
    EXPECT_TRUE(sameBits(t.rotation(), parent.rotation() * eager)) << "the world rotation too";
    turn(a, 2);
    turn(b, 2);  // another turn: the first one's products are taken before it
    EXPECT_TRUE(sameBits(t.localRotation(), eager));

    // A turn that is about to change is settled first, as a spinner does.
    turn(a, 4);
    t.settleTurns();
    a = Quat::angleAxis(2.5f, Vec3::up());
    turn(a, 4);
    EXPECT_TRUE(sameBits(t.localRotation(), eager));

    // A rotation set outright replaces the pending turns; one set from the world keeps the parent's.
    turn(a, 7);
    t.setLocalRotation(Quat::identity());
    eager = Quat::identity();
    turn(a, 1);
    EXPECT_TRUE(sameBits(t.localRotation(), eager));
    turn(a, 5);
    t.setRotation(parent.rotation());
    EXPECT_TRUE(sameBits(t.rotation(), parent.rotation()));
    EXPECT_TRUE(sameBits(t.localRotation(), parent.rotation().inverse() * parent.rotation()));

    // Moving to another parent keeps the world rotation including the pending turns.
    turn(a, 0);
    eager = t.localRotation();
    turn(a, 9);
    const Quat world = parent.rotation() * eager;
    t.setParent(nullptr);
    EXPECT_TRUE(sameBits(t.localRotation(), world));
}
