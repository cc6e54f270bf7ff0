/*
 * Checks four engine pieces separately: handlers removed while an event is being raised, the
 * seeded random source and its range limits, static values restored at a new app run, and timeline
 * events written as JSON. The event and random tests call the classes directly, while the reset
 * and timeline tests go through an EngineHarness that supplies the engine and its clock. The
 * random source is shared, so draws follow on from the last initState call.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Event.h"
#include "platform/engine/Random.h"
#include "platform/engine/StaticReset.h"
#include "tests/support/EngineHarness.h"

using qeltest::EngineHarness;

TEST(Event, AddRemoveAndRemovalDuringARaise) {
    qel::Event<> ev;
    std::vector<int> calls;
    int second = 0;
    const int owner = 0;
    // Captures second by reference, as the id it removes exists only after the next add.
    ev.add([&] {
        calls.push_back(1);
        ev.remove(second);  // removed before its turn: not called
    });
    second = ev.add([&] { calls.push_back(2); });
    ev.add([&] { calls.push_back(3); }, &owner);
    ev.invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    ev.removeOwner(&owner);
    calls.clear();
    // The first handler removes the same id a second time here, which must do no harm.
    ev.invoke();
    EXPECT_EQ(calls, std::vector<int>{1});
    qel::Event<int> withArg;
    int got = 0;
    withArg.add([&](int v) { got = v; });
    withArg(42);
    EXPECT_EQ(got, 42);
}

TEST(Random, SeededAndWithTheEngineRangeRules) {
    qel::Random::initState(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(qel::Random::range(0, 100));
    qel::Random::initState(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(qel::Random::range(0, 100), first[i]);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(qel::Random::range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));  // the maximum is excluded
    EXPECT_EQ(qel::Random::range(5, 5), 5);
    EXPECT_EQ(qel::Random::range(-3, -2), -3);
    for (int i = 0; i < 2000; ++i) {
        const float f = qel::Random::range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);  // the maximum is included
    }
    EXPECT_EQ(qel::Random::range(2.5f, 2.5f), 2.5f);

    // The maximum itself comes out: the 7,223rd draw of seed 686 is the largest the source gives.
    qel::Random::initState(686);
    for (int i = 0; i < 7222; ++i) ASSERT_LT(qel::Random::value(), 1.0f) << i;
    EXPECT_EQ(qel::Random::value(), 1.0f);
}

namespace {
struct Counter {
    static int hits;
    static void resetStatics() { hits = 0; }
};
int Counter::hits = 0;
QEL_REGISTER_STATIC_RESET(&Counter::resetStatics);
}  // namespace

TEST(StaticReset, ANewAppRunStartsFromInitialValues) {
    EngineHarness h(60, 3);
    // Moved off its initial 0, so the 0 seen after newRun can come only from the registered reset.
    Counter::hits = 5;
    qel::Random::range(0, 10);
    h.engine().newRun(3);
    EXPECT_EQ(Counter::hits, 0);
    EXPECT_EQ(h.engine().frameCount(), 0);
    EXPECT_TRUE(h.timeline().events().empty());
}

TEST(Timeline, EventsCarryTheClockAndWriteAsOneJsonObject) {
    EngineHarness h(10);
    h.runFrames(3);
    qel::record("log", {{"text", "a \"quoted\"\nline"}});
    const auto& e = h.timeline().events().back();
    EXPECT_EQ(e.at.frame, 3);
    EXPECT_NEAR(e.at.t, 0.3, 1e-9);
    EXPECT_EQ(e.toJson().find('\n'), std::string::npos);
    // rfind from position 0 is a prefix test, so digits after 0.3 are allowed.
    EXPECT_EQ(e.toJson().rfind("{\"frame\":3,\"t\":0.3", 0), 0u);
}
