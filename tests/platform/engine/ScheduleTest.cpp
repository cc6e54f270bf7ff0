#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // Frames 1 to 20 pass at time scale 0 and add nothing to the delay; the 1.0 s then takes
    // frames 21 to 30.
    EXPECT_EQ(c.frames, std::vector<std::int64_t>{30});
    EXPECT_FALSE(c.isInvoking("go"));
}

TEST(Schedule, RepeatingAtAnInterval) {
    EngineHarness h(10);
    auto& c = h.engine().create("c").addComponent<Caller>();
    c.invokeRepeating("tick", 0.5, 1.0, [&] { c.note(); });
    h.runFrames(26);
    // First after 0.5 s, which is frame 5, then every 10 frames; the next would be frame 35.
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

// Calls that end calls while the frame runs them: the ended ones never run, not even later in the same
// pass, their names are free at once, and a call made meanwhile runs from the next frame.
TEST(Schedule, CallsEndedWhileTheFrameRunsCallsStayEnded) {
    EngineHarness h(10);
    auto& a = h.engine().create("a").addComponent<Caller>();
    auto& b = h.engine().create("b").addComponent<Caller>();
    std::vector<std::string> ran;
    a.invokeRepeating("first", 0.1, 0.1, [&] {
        ran.push_back("first");
        a.cancelInvoke("first");  // itself, while running
        b.cancelInvoke("victim");
        b.invoke("late", 0, [&] { ran.push_back("late"); });
    });
    b.invoke("keep1", 0.1, [&] { ran.push_back("keep1"); });
    b.invoke("victim", 0.1, [&] { ran.push_back("victim"); });
    b.invoke("keep2", 0.1, [&] { ran.push_back("keep2"); });
    h.frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "keep1", "keep2"}));
    EXPECT_FALSE(a.isInvoking("first"));
    EXPECT_FALSE(b.isInvoking("victim"));
    EXPECT_TRUE(b.isInvoking("late"));
    h.runFrames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "keep1", "keep2", "late"}));

    // Many calls of one owner, the middle ones cancelled by name: the rest still run.
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) b.invoke(i % 2 ? "odd" : "even", 0.1, [&order, i] { order.push_back(i); });
    b.cancelInvoke("odd");
    h.runFrames(2);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 4}));
    EXPECT_FALSE(b.isInvoking("even"));
}

// Frames before the earliest due call pass the calls by; a call scheduled later for sooner, one
// scheduled by a call (also for the same frame's time) and a repeating one all still come in their frame.
TEST(Schedule, LaterSoonerCallsAreNotHeldUpByALongOne) {
    EngineHarness h(10);
    std::vector<std::string> calls;
    auto& c = h.engine().create("c").addComponent<Caller>();
    auto note = [&](const char* what) { calls.push_back(what + std::string("@") + std::to_string(qel::Time::frameCount())); };
    c.invoke("long", 5, [&] { note("long"); });
    h.runFrames(10);
    c.invoke("short", 0.3, [&] {
        note("short");
        c.invoke("chained", 0, [&] { note("chained"); });
    });
    c.invokeRepeating("tick", 1, 2, [&] { note("tick"); });
    h.runFrames(50);
    EXPECT_EQ(calls, (std::vector<std::string>{"short@13", "chained@14", "tick@20", "tick@40", "long@50", "tick@60"}));
}
