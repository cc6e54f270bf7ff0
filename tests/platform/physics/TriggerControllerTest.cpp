// Trigger contacts after physics steps, the character controller's ground contact, and rays that pass
// through a body's own shapes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineHarness.h"

namespace {

using qel::Vec3;

// Writes "self+other" on entry and "self-other" on exit, so the log shows both who was told and in
// what order. log is borrowed and must be set before the first contact.
struct Listener : qel::Component {
    std::vector<std::string>* log = nullptr;
    void onTriggerEnter(qel::Collider& other) override { log->push_back(gameObject().name() + "+" + other.gameObject().name()); }
    void onTriggerExit(qel::Collider& other) override { log->push_back(gameObject().name() + "-" + other.gameObject().name()); }
};

TEST(Triggers, EnterAndExitReachBothObjectsOnceAndNeverADestroyedOne) {
    qeltest::EngineHarness h;
    std::vector<std::string> log;
    qel::GameObject& zone = qel::engine().create("Zone");
    auto& shape = zone.addComponent<qel::BoxCollider>();
    shape.size = {2, 2, 2};
    shape.isTrigger = true;
    zone.addComponent<Listener>().log = &log;
    qel::GameObject& ball = qel::engine().create("Ball");
    ball.addComponent<qel::SphereCollider>().radius = 0.5f;
    ball.addComponent<Listener>().log = &log;
    ball.transform().setPosition({5, 0, 0});
    // Moving a transform reports nothing by itself. Contacts are compared in physics steps, so
    // frames have to run after every change.
    h.runFrames(3);
    EXPECT_TRUE(log.empty());
    ball.transform().setPosition({1.4f, 0, 0});  // the boxes touch: 1.4 - 0.5 < 1
    h.runFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone+Ball", "Ball+Zone"}));
    // 1.6 - 0.5 = 1.1 lies beyond the zone's face at 1, so the contact ends and both objects hear
    // of it.
    ball.transform().setPosition({1.6f, 0, 0});
    h.runFrames(3);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "Zone-Ball");

    // A disabled trigger hears nothing; a body destroyed inside leaves without a call.
    shape.setEnabled(false);
    ball.transform().setPosition({0, 0, 0});
    h.runFrames(3);
    EXPECT_EQ(log.size(), 4u);
    // The ball is already inside, and switching the trigger on counts as an entry: two more lines,
    // 4 to 6.
    shape.setEnabled(true);
    h.runFrames(3);
    EXPECT_EQ(log.size(), 6u);
    // The zone gets no exit call either, so the count stays at 6.
    qel::engine().destroy(ball);
    h.runFrames(3);
    EXPECT_EQ(log.size(), 6u);
    // Frozen game time runs no physics step, so nothing is looked for.
    qel::GameObject& late = qel::engine().create("Late");
    // Left at the origin, inside the zone, so only the stopped clock holds its entry back.
    late.addComponent<qel::BoxCollider>();
    h.engine().setTimeScale(0);
    h.runFrames(3);
    EXPECT_EQ(log.size(), 6u);
    h.engine().setTimeScale(1);
    h.runFrames(3);
    ASSERT_EQ(log.size(), 7u) << "Late has no listener of its own";
    EXPECT_EQ(log.back(), "Zone+Late");
}

// A callback of a step that adds a collider, or enables one, changes nothing of that step; the next
// step finds the new shape inside the zone.
TEST(Triggers, CollidersAddedOrEnabledDuringAStepJoinTheNextStep) {
    qeltest::EngineHarness h;
    std::vector<std::string> log;
    struct Spawning : Listener {
        qel::Collider* toEnable = nullptr;
        void onTriggerEnter(qel::Collider& other) override {
            Listener::onTriggerEnter(other);
            if (other.gameObject().name() != "Ball") return;
            qel::GameObject& extra = qel::engine().create("Extra");
            extra.addComponent<qel::SphereCollider>();
            toEnable->setEnabled(true);
        }
    };
    qel::GameObject& zone = qel::engine().create("Zone");
    auto& shape = zone.addComponent<qel::BoxCollider>();
    shape.size = {4, 4, 4};
    shape.isTrigger = true;
    auto& listener = zone.addComponent<Spawning>();
    listener.log = &log;
    qel::GameObject& dormant = qel::engine().create("Dormant");
    auto& dormantShape = dormant.addComponent<qel::SphereCollider>();
    dormantShape.setEnabled(false);
    listener.toEnable = &dormantShape;
    qel::GameObject& ball = qel::engine().create("Ball");
    ball.transform().setPosition({10, 0, 0});
    ball.addComponent<qel::SphereCollider>();
    h.runFrames(2);
    ball.transform().setPosition({0, 0, 0});
    // Frame by frame up to the step that sees the ball (at 60 fps some frames run no step).
    for (int i = 0; i < 3 && log.empty(); ++i) h.frame();
    ASSERT_EQ(log, (std::vector<std::string>{"Zone+Ball"})) << "the step that saw the ball, and nothing new";
    h.runFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone+Ball", "Zone+Dormant", "Zone+Extra"}));
}

TEST(CharacterControllerTest, StopsOnTheGroundBelowAndPassesSideways) {
    qeltest::EngineHarness h;
    qel::GameObject& ground = qel::engine().create("Ground");
    // Half the height of 1 above -0.5 puts the ground's top at y = 0.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<qel::BoxCollider>().size = {100, 1, 100};
    qel::GameObject& body = qel::engine().create("Body");
    auto& cc = body.addComponent<qel::CharacterController>();
    // Lifts the shape by 1, so the body's position marks its feet and comes to rest at y = 0.
    cc.center = {0, 1, 0};
    body.transform().setPosition({0, 3, 0});
    cc.Move({0, -1, 0});
    // One down from 3 ends at 2, still in the air.
    EXPECT_FALSE(cc.isGrounded);
    EXPECT_FLOAT_EQ(body.transform().position().y, 2);
    // The fall of 50 is cut short at the ground after 2, while the sideways 0.5 of the same move
    // goes through in full.
    cc.Move({0.5f, -50, 0});
    EXPECT_TRUE(cc.isGrounded);
    EXPECT_NEAR(body.transform().position().y, 0, 1e-4f);
    EXPECT_FLOAT_EQ(body.transform().position().x, 0.5f);
    // The ground is looked for even when the move is zero; otherwise a standing body would lose
    // its footing.
    cc.Move({0, 0, 0});
    EXPECT_TRUE(cc.isGrounded) << "standing still on the ground";
    cc.Move({0, 1, 0});
    EXPECT_FALSE(cc.isGrounded) << "rising";

    // Rays from inside the body find the ground only when told to pass through it.
    qel::RaycastHit hit;
    // The body now stands at (0.5, 1, 0), so the ray starts at the centre of its own shape and
    // reports that first.
    ASSERT_TRUE(qel::Physics::Raycast(qel::Ray{{0.5f, 2, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(&hit.gameObject(), &body);
    // The last argument names the object whose shapes the ray ignores.
    ASSERT_TRUE(qel::Physics::Raycast(qel::Ray{{0.5f, 2, 0}, {0, -1, 0}}, hit, qel::Physics::kInfinity, &body));
    EXPECT_EQ(&hit.gameObject(), &ground);
}

}  // namespace
