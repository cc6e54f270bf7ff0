// Clip animations: play, cross-fade, queue, speed and looping.

#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/engine/Engine.h"
#include "tests/support/EngineHarness.h"

namespace {

TEST(AnimationClips, QueuedClipsFollowTheCurrentOneAndSpeedScalesTheClock) {
    // 50 frames per second, so each frame advances the clock by 0.02 s.
    qeltest::EngineHarness h(50);
    auto& a = qel::engine().create("Body").addComponent<qel::Animation>();
    a.AddClip("Idle", 1.0f, true);
    a.AddClip("Wave", 0.5f);
    a.PlayQueued("Wave");
    EXPECT_TRUE(a.IsPlaying("Wave")) << "nothing played: at once";
    a.PlayQueued("Idle");
    h.runFor(0.4);
    EXPECT_TRUE(a.IsPlaying("Wave"));
    h.runFor(0.2);
    // 0.6 s have passed and "Wave" lasts 0.5 s, so the queued clip has taken over.
    EXPECT_TRUE(a.IsPlaying("Idle"));
    h.runFor(3);
    EXPECT_TRUE(a.IsPlaying("Idle")) << "a looping clip goes on";

    a.CrossFade("Wave", 0.3f);
    EXPECT_TRUE(a.IsPlaying("Wave"));
    EXPECT_FLOAT_EQ(a.fadeLeft(), 0.3f);
    a.CrossFade("Wave", 0.3f);
    h.runFor(0.2);
    EXPECT_NEAR(a["Wave"].time, 0.2f, 1e-4f) << "fading into the clip playing keeps it going";
    a["Wave"].speed = 0.1f;
    h.runFor(1.0);
    EXPECT_TRUE(a.IsPlaying("Wave"));
    // At speed 0.1 the clip goes from 0.2 to 0.3 in the first second and needs two more to reach
    // its end at 0.5; 3.1 s pass in all.
    h.runFor(2.1);
    EXPECT_EQ(a.playing(), "") << "a clip that does not loop stops at its end";
}

}  // namespace
