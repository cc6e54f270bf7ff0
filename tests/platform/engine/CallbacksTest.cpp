#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "tests/platform/engine/Recorder.h"
#include "tests/support/EngineHarness.h"

using qeltest::EngineHarness;
using qeltest::Recorder;
using Calls = std::vector<std::string>;

TEST(Callbacks, LifeCycleOrder) {
    EngineHarness h;
    Calls calls;
    auto& o = h.engine().create("o");
    o.addComponent<Recorder>(calls, "a");
    EXPECT_EQ(calls, (Calls{"a.awake", "a.enable"}));
    h.frame();
    EXPECT_EQ(calls, (Calls{"a.awake", "a.enable", "a.start", "a.update", "a.late", "a.gui"}));
    calls.clear();
    // The frame run between the two setActive calls must leave no trace, and destroying an active
    // object gives disable before destroy.
    o.setActive(false);
    h.frame();
    o.setActive(true);
    h.engine().destroy(o);
    EXPECT_EQ(calls, (Calls{"a.disable", "a.enable", "a.disable", "a.destroy"}));
}

TEST(Callbacks, AwakeWaitsForTheFirstActivationAndStartForTheFirstEnable) {
    EngineHarness h;
    Calls calls;
    auto& o = h.engine().create("o");
    o.setActive(false);
    auto& r = o.addComponent<Recorder>(calls, "a");
    h.frame();
    EXPECT_TRUE(calls.empty());
    // Disabling the component before the object is activated separates two conditions: activation
    // alone brings awake, while enable and start also need the component enabled.
    r.setEnabled(false);
    o.setActive(true);
    EXPECT_EQ(calls, (Calls{"a.awake"}));
    h.frame();
    EXPECT_EQ(calls.size(), 1u);  // disabled: no start, no update
    r.setEnabled(true);
    h.frame();
    EXPECT_EQ(calls, (Calls{"a.awake", "a.enable", "a.start", "a.update", "a.late", "a.gui"}));
}

TEST(Callbacks, ComponentAddedDuringUpdateStartsNextFrame) {
    EngineHarness h;
    Calls calls;
    // Creates an object from inside update, so its component joins while a frame is already under
    // way. The done flag stops later frames from spawning more.
    struct Spawner : qel::Component {
        Calls* calls;
        bool done = false;
        explicit Spawner(Calls& c) : calls(&c) {}
        void update() override {
            if (done) return;
            done = true;
            qel::engine().create("spawned").addComponent<Recorder>(*calls, "s");
        }
    };
    h.engine().create("spawner").addComponent<Spawner>(calls);
    h.frame();
    EXPECT_EQ(calls, (Calls{"s.awake", "s.enable"}));
    h.frame();
    EXPECT_EQ(calls[2], "s.start");
    EXPECT_EQ(calls[3], "s.update");
}

TEST(Callbacks, BuilderFieldsAreSetBeforeAwake) {
    EngineHarness h;
    struct Reads : qel::Component {
        int configured = 0;
        int seenInAwake = -1;
        void awake() override { seenInAwake = configured; }
    };
    Reads* r = nullptr;
    // A plain addComponent on an active object runs awake before the caller can set a field. Here
    // awake has to wait for the assignment, so it sees 7 and not 0.
    h.engine().buildDeferred([&] {
        r = &h.engine().create("o").addComponent<Reads>();
        r->configured = 7;
    });
    EXPECT_EQ(r->seenInAwake, 7);
}

TEST(Callbacks, FixedUpdateRunsEveryFiftiethOfGameTime) {
    EngineHarness h(60);
    struct Physics : qel::Component {
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    auto& p = h.engine().create("p").addComponent<Physics>();
    // One second of game time holds 50 steps of 0.02 s although 60 frames run, so some frames make
    // no step. At scale 0 no game time passes and the count stays at 50.
    h.runFor(1.0);
    EXPECT_EQ(p.steps, 50);
    qel::Time::setTimeScale(0);
    h.runFor(1.0);
    EXPECT_EQ(p.steps, 50);
}

TEST(Callbacks, PauseAndQuitReachEveryActiveComponent) {
    EngineHarness h;
    Calls calls;
    h.engine().create("a").addComponent<Recorder>(calls, "a");
    auto& off = h.engine().create("b");
    off.addComponent<Recorder>(calls, "b");
    off.setActive(false);
    // Drops the calls made during setup, so the list below holds just the pause and quit
    // callbacks.
    calls.clear();
    h.engine().pause(true);
    h.engine().pause(false);
    h.engine().quit();
    EXPECT_EQ(calls, (Calls{"a.pause", "a.resume", "a.quit"}));
}

TEST(Time, ScaleFreezesGameTimeButNotRealTimeAndIsRecorded) {
    EngineHarness h(50);
    // 50 frames at 50 per second make 1.0 s. The next 50 are frozen and move real time alone to
    // 2.0 s; the last 50 at half speed bring game time to 1.5 s.
    h.runFrames(50);
    EXPECT_NEAR(qel::Time::time(), 1.0, 1e-9);
    EXPECT_NEAR(qel::Time::deltaTime(), 0.02, 1e-6);
    qel::Time::setTimeScale(0);
    qel::Time::setTimeScale(0);  // unchanged: no second event
    h.runFrames(50);
    EXPECT_NEAR(qel::Time::time(), 1.0, 1e-9);
    EXPECT_EQ(qel::Time::deltaTime(), 0.0f);
    EXPECT_NEAR(qel::Time::unscaledDeltaTime(), 0.02, 1e-6);
    EXPECT_NEAR(qel::Time::realtimeSinceStartup(), 2.0, 1e-9);
    qel::Time::setTimeScale(0.5f);
    h.runFrames(50);
    EXPECT_NEAR(qel::Time::time(), 1.5, 1e-9);
    EXPECT_EQ(qel::Time::frameCount(), 150);
    auto events = h.timeline().find("timescale");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->str("value"), "0.0");
    EXPECT_EQ(events[0]->at.frame, 50);
    EXPECT_EQ(events[1]->str("value"), "0.5");

    // A negative scale freezes the game like 0 does.
    qel::Time::setTimeScale(-2);
    EXPECT_EQ(qel::Time::timeScale(), 0.0f);
    h.runFrames(10);
    EXPECT_NEAR(qel::Time::time(), 1.5, 1e-9);
    // The event holds the clamped scale, not the -2 that was passed in.
    EXPECT_EQ(h.timeline().find("timescale").back()->str("value"), "0.0");
}

namespace {
// Pumps stay for the process, so they record only while a test listens.
Calls* pumpCalls = nullptr;
void pumpA() { if (pumpCalls) pumpCalls->push_back("A"); }
void pumpB() { if (pumpCalls) pumpCalls->push_back("B"); }
void pumpC() { if (pumpCalls) pumpCalls->push_back("C"); }
}  // namespace

TEST(Callbacks, FramePumpsRunBeforeHooksInSlotOrderWhoeverAddsThemFirstAndOnlyOnce) {
    EngineHarness h;
    Calls calls;
    // Added before the pumps, yet it has to run after them.
    const int hook = h.engine().addFrameHook([&calls] { calls.push_back("hook"); });
    h.engine().addFramePump(1002, &pumpC);
    h.engine().addFramePump(1000, &pumpA);
    h.engine().addFramePump(1001, &pumpB);
    h.engine().addFramePump(1000, &pumpA);
    h.engine().addFramePump(1003, &pumpB);  // already there: keeps its slot
    pumpCalls = &calls;
    h.frame();
    // Cleared before calls goes out of scope; a pump run by a later test would otherwise write
    // through a dangling pointer.
    pumpCalls = nullptr;
    h.engine().removeFrameHook(hook);
    EXPECT_EQ(calls, (Calls{"A", "B", "C", "hook"}));
}

namespace {
// Pumps that sleep when they have nothing to do, as the services' do.
struct SleepyWork {
    Calls calls;
    bool wakeOthers = false;  // the waker's work: it wakes the pumps before and after its slot
    int laterWork = 0;        // calls the later pump has left; one made during its call keeps it awake
    bool addLate = false;     // the waker adds a new pump after its slot
};
SleepyWork* sleepy = nullptr;
void pumpEarlier();
void pumpLater();
void pumpAddedLate();
void pumpWaker() {
    if (!sleepy) return;
    sleepy->calls.push_back("waker");
    qel::Engine& e = qel::Engine::instance();
    if (std::exchange(sleepy->wakeOthers, false)) {
        e.wakeFramePump(&pumpEarlier);
        e.wakeFramePump(&pumpLater);
    }
    if (std::exchange(sleepy->addLate, false)) e.addFramePump(2003, &pumpAddedLate);
    e.idleFramePump(&pumpWaker);
}
void pumpEarlier() {
    if (!sleepy) return;
    sleepy->calls.push_back("earlier");
    qel::Engine::instance().idleFramePump(&pumpEarlier);
}
void pumpLater() {
    if (!sleepy) return;
    sleepy->calls.push_back("later");
    qel::Engine& e = qel::Engine::instance();
    e.idleFramePump(&pumpLater);
    if (sleepy->laterWork > 0 && --sleepy->laterWork > 0) e.wakeFramePump(&pumpLater);
}
void pumpAddedLate() {
    if (!sleepy) return;
    sleepy->calls.push_back("added");
    qel::Engine::instance().idleFramePump(&pumpAddedLate);
}
}  // namespace

// A pump off the frame's list costs nothing until woken; one woken during a frame runs in it when its
// slot comes after the pump running now, as if every pump were asked every frame, and otherwise next frame.
TEST(Callbacks, IdlePumpsArePassedByUntilWokenInTheFrameTheirSlotAllows) {
    EngineHarness h;
    SleepyWork work;
    h.engine().addFramePump(2001, &pumpWaker);
    h.engine().addFramePump(2002, &pumpLater);
    h.engine().addFramePump(2000, &pumpEarlier);
    sleepy = &work;
    const auto frame = [&] {
        work.calls.clear();
        h.frame();
        return work.calls;
    };
    EXPECT_EQ(frame(), (Calls{"earlier", "waker", "later"})) << "added awake";
    EXPECT_EQ(frame(), Calls{});
    EXPECT_FALSE(h.engine().framePumpAwake(&pumpWaker));

    h.engine().wakeFramePump(&pumpWaker);
    work.wakeOthers = true;
    EXPECT_EQ(frame(), (Calls{"waker", "later"})) << "the earlier slot has passed";
    EXPECT_EQ(frame(), Calls{"earlier"});

    // Work queued during the pump's own call keeps it on the list.
    work.laterWork = 3;
    h.engine().wakeFramePump(&pumpLater);
    EXPECT_EQ(frame(), Calls{"later"});
    EXPECT_EQ(frame(), Calls{"later"});
    EXPECT_EQ(frame(), Calls{"later"});
    EXPECT_EQ(frame(), Calls{});

    // Adding a pump that is there wakes it; one added during a frame after the running slot runs in it.
    h.engine().addFramePump(1, &pumpWaker);
    work.addLate = true;
    EXPECT_EQ(frame(), (Calls{"waker", "added"}));
    EXPECT_EQ(frame(), Calls{});
    h.engine().addFramePump(1, &pumpWaker);
    EXPECT_EQ(frame(), Calls{"waker"}) << "kept its slot after the earlier pump";
    sleepy = nullptr;
}

// The frame walks the components that run; a callback that changes which ones run takes effect for the
// rest of the same walk, as if every component were checked as its turn comes.
TEST(Callbacks, UpdateWalkSeesChangesMadeByEarlierUpdates) {
    struct Acting : qel::Component {
        Calls* calls = nullptr;
        std::string id;
        std::function<void()> act;  // run once, in this component's update
        void update() override {
            calls->push_back(id);
            if (act) std::exchange(act, nullptr)();
        }
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<Acting*>&)> arrange;  // before the frame
        Calls frame, next;
    };
    const std::vector<Case> cases = {
        {"a later one disabled", [](auto& c) { c[0]->act = [&c] { c[2]->setEnabled(false); }; }, {"a", "b", "d"}, {"a", "b", "d"}},
        {"a later one enabled", [](auto& c) {
             c[2]->setEnabled(false);
             c[1]->act = [&c] { c[2]->setEnabled(true); };
         }, {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        {"an earlier one enabled", [](auto& c) {
             c[0]->setEnabled(false);
             c[2]->act = [&c] { c[0]->setEnabled(true); };
         }, {"b", "c", "d"}, {"a", "b", "c", "d"}},
        {"a later one destroyed", [](auto& c) { c[1]->act = [&c] { qel::engine().destroy(*c[3]); }; }, {"a", "b", "c"}, {"a", "b", "c"}},
        {"its own object deactivated", [](auto& c) { c[1]->act = [&c] { c[1]->gameObject().setActive(false); }; }, {"a", "b", "c", "d"}, {"a", "c", "d"}},
        {"a new one added", [](auto& c) {
             c[0]->act = [&c] {
                 auto& e = qel::engine().create("e").addComponent<Acting>();
                 e.calls = c[0]->calls;
                 e.id = "e";
             };
         }, {"a", "b", "c", "d"}, {"a", "b", "c", "d", "e"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EngineHarness h;
        Calls calls;
        std::vector<Acting*> parts;
        for (const char* id : {"a", "b", "c", "d"}) {
            auto& p = h.engine().create(id).addComponent<Acting>();
            p.calls = &calls;
            p.id = id;
            parts.push_back(&p);
        }
        h.frame();  // all started
        calls.clear();
        k.arrange(parts);
        h.frame();
        EXPECT_EQ(calls, k.frame);
        calls.clear();
        h.frame();
        EXPECT_EQ(calls, k.next);
    }
}
