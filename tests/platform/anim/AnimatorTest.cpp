/*
 * Checks typed parameters, one-shot triggers and the per-frame driver of the animator. Parameters
 * and triggers are set and read directly, while the driver runs only when the harness advances
 * frames. Each test makes its harness first, since the object and its component are created in
 * that harness's engine.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "tests/support/EngineHarness.h"

using qel::Animator;
using qeltest::EngineHarness;

TEST(Animator, ParametersAreTypedByTheirLastSet) {
    EngineHarness h;
    auto& a = h.engine().create("bar").addComponent<Animator>();
    EXPECT_FALSE(a.HasParameter("Barspeed"));
    EXPECT_FLOAT_EQ(a.GetFloat("Barspeed"), 0.0f);
    a.SetFloat("Barspeed", 10);
    EXPECT_FLOAT_EQ(a.GetFloat("Barspeed"), 10.0f);
    EXPECT_EQ(a.GetInteger("Barspeed"), 0);  // read as another type
    a.SetInteger("Barspeed", 3);
    // One name holds one value: the integer replaced the float, so the float reads as the default
    // 0, not as a converted 3.
    EXPECT_FLOAT_EQ(a.GetFloat("Barspeed"), 0.0f);
    EXPECT_EQ(a.GetInteger("Barspeed"), 3);
    a.SetBool("Open", true);
    EXPECT_TRUE(a.GetBool("Open"));
    EXPECT_FALSE(a.GetTrigger("Open"));
}

TEST(Animator, ATriggerIsConsumedOnce) {
    EngineHarness h;
    auto& a = h.engine().create("panel").addComponent<Animator>();
    EXPECT_FALSE(a.consumeTrigger("Show"));
    a.SetTrigger("Show");
    a.SetTrigger("Show");  // not counted twice
    EXPECT_TRUE(a.GetTrigger("Show"));
    EXPECT_TRUE(a.consumeTrigger("Show"));
    EXPECT_FALSE(a.consumeTrigger("Show"));
    a.SetTrigger("Show");
    a.ResetTrigger("Show");
    EXPECT_FALSE(a.consumeTrigger("Show"));
}

// The driver sees the frame time scaled by speed, and stops with the object.
TEST(Animator, TheDriverRunsWithScaledTimeWhileActive) {
    EngineHarness h(50);
    auto& o = h.engine().create("bar");
    auto& a = o.addComponent<Animator>();
    float fill = 0;
    a.driver = [&fill](Animator& self, float dt) { fill += self.GetFloat("Barspeed") * dt; };
    a.SetFloat("Barspeed", 0.2f);
    a.Play("Load");
    h.runFrames(10);  // 0.2 s
    EXPECT_NEAR(fill, 0.04f, 1e-5);
    a.speed = 2;
    h.runFrames(10);
    // At speed 2 the next 0.2 s count as 0.4 s: 0.04 + 0.2 * 0.4 = 0.12, and the state time is 0.2
    // + 0.4 = 0.6.
    EXPECT_NEAR(fill, 0.12f, 1e-5);
    EXPECT_NEAR(a.stateTime(), 0.6f, 1e-5);
    EXPECT_EQ(a.currentState(), "Load");
    o.setActive(false);
    h.runFrames(10);
    EXPECT_NEAR(fill, 0.12f, 1e-5);
    // Time is stopped before the object wakes, so the unchanged fill now comes from a zero time
    // step and no longer from inactivity.
    h.engine().setTimeScale(0);
    o.setActive(true);
    h.runFrames(10);
    EXPECT_NEAR(fill, 0.12f, 1e-5);
}
