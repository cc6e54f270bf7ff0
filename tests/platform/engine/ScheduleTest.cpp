#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "tests/support/EngineHarness.h"

using qeltest::EngineHarness;

namespace {
struct Caller : qel::Component {
    std::vector<std::int64_t> frames;
    void note() { frames.push_back(qel::Time::frameCount()); }
};
}  // namespace

TEST(Schedule, OnceAfterADelayOfGameTime) {
    EngineHarness h(10);
    auto& c = h.engine().create("c").addComponent<Caller>();
    c.invoke("go", 1.0, [&] { c.note(); });
    EXPECT_TRUE(c.isInvoking("go"));
    qel::Time::setTimeScale(0);
    h.runFrames(20);
    EXPECT_TRUE(c.frames.empty());
    qel::Time::setTimeScale(1);
    h.runFrames(20);
    EXPECT_EQ(c.frames, std::vector<std::int64_t>{30});
    EXPECT_FALSE(c.isInvoking("go"));
}

TEST(Schedule, RepeatingAtAnInterval) {
    EngineHarness h(10);
    auto& c = h.engine().create("c").addComponent<Caller>();
    c.invokeRepeating("tick", 0.5, 1.0, [&] { c.note(); });
    h.runFrames(26);
    EXPECT_EQ(c.frames, (std::vector<std::int64_t>{5, 15, 25}));
    c.cancelInvoke("tick");
    h.runFrames(20);
    EXPECT_EQ(c.frames.size(), 3u);
}

// Each run is due an interval after the last one was due, not after the frame that ran it: 0.25 s at
// 6 frames a second (a frame every 0.167 s) runs 40 times in 10 s, although runs fall in every frame or
// every other one.
TEST(Schedule, RepeatingRunsKeepToTheirDueTimesBetweenFrames) {
    EngineHarness h(6);
    auto& c = h.engine().create("c").addComponent<Caller>();
    c.invokeRepeating("tick", 0.25, 0.25, [&] { c.note(); });
    h.runFrames(61);  // 10.17 s
    EXPECT_EQ(c.frames.size(), 40u);
}

TEST(Schedule, SurvivesDeactivationAndEndsWithTheObject) {
    EngineHarness h(10);
    auto& o = h.engine().create("o");
    auto& c = o.addComponent<Caller>();
    int calls = 0;
    c.invokeRepeating("tick", 0.1, 0.1, [&] { ++calls; });
    o.setActive(false);
    h.runFrames(5);
    EXPECT_EQ(calls, 5);
    h.engine().destroy(o);
    h.runFrames(5);
    EXPECT_EQ(calls, 5);
}

TEST(Schedule, EndsWithItsComponentWhileTheObjectLivesOn) {
    EngineHarness h(10);
    auto& o = h.engine().create("o");
    auto& c = o.addComponent<Caller>();
    int calls = 0;
    c.invokeRepeating("tick", 0.1, 0.1, [&] { ++calls; });
    h.runFrames(3);
    EXPECT_EQ(calls, 3);
    h.engine().destroy(c);
    h.runFrames(5);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(o.isDestroyed());
}
