// Routines and scheduled calls end with exactly what owns them: one component among many, objects
// destroyed in the frame their routines run, scene unloads whose callbacks destroy more.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "tests/support/EngineHarness.h"

using qeltest::EngineHarness;

namespace {

// Counts live coroutine frames: a local of this type dies with its frame.
struct FrameGuard {
    int* live;
    explicit FrameGuard(int& l) : live(&l) { ++*live; }
    ~FrameGuard() { --*live; }
};

// Resumes every frame and counts its resumptions; `live` outlives the component.
struct Ticker : qel::Component {
    int* live = nullptr;
    int resumed = 0;
    std::function<void()> onResume;
    explicit Ticker(int& l) : live(&l) {}
    qel::Routine loop() {
        FrameGuard g(*live);
        for (;;) {
            ++resumed;
            if (onResume) onResume();
            co_await qel::NextFrame{};
        }
    }
    qel::Routine child() {
        FrameGuard g(*live);
        for (;;) co_await qel::NextFrame{};
    }
    qel::Routine parent() {
        FrameGuard g(*live);
        co_await child();
    }
    qel::Routine once() {
        FrameGuard g(*live);
        co_await qel::NextFrame{};
    }
};

struct Counter : qel::Component {
    std::vector<std::string> calls;
};

}  // namespace

TEST(Schedule, CancellingTouchesOnlyThatComponentsCalls) {
    struct Case {
        const char* what;
        void (*cancel)(Counter& a);
        bool ax, ay;  // still invoking afterwards
    };
    const Case cases[] = {
        {"by name", [](Counter& a) { a.cancelInvoke("x"); }, false, true},
        {"all", [](Counter& a) { a.cancelInvoke(); }, false, false},
        {"a name it lacks", [](Counter& a) { a.cancelInvoke("z"); }, true, true},
        {"twice", [](Counter& a) {
             a.cancelInvoke("x");
             a.cancelInvoke("x");
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h(10);
        auto& a = h.engine().create("a").addComponent<Counter>();
        auto& b = h.engine().create("b").addComponent<Counter>();
        a.invokeRepeating("x", 0.1, 0.1, [&] { a.calls.push_back("x"); });
        a.invokeRepeating("y", 0.1, 0.1, [&] { a.calls.push_back("y"); });
        b.invokeRepeating("x", 0.1, 0.1, [&] { b.calls.push_back("x"); });
        h.runFrames(1);
        c.cancel(a);
        EXPECT_EQ(a.isInvoking("x"), c.ax);
        EXPECT_EQ(a.isInvoking("y"), c.ay);
        EXPECT_TRUE(b.isInvoking("x"));
        h.runFrames(2);
        std::vector<std::string> expected{"x", "y"};
        for (int i = 0; i < 2; ++i) {
            if (c.ax) expected.push_back("x");
            if (c.ay) expected.push_back("y");
        }
        EXPECT_EQ(a.calls, expected);
        EXPECT_EQ(b.calls, (std::vector<std::string>{"x", "x", "x"}));
    }
}

TEST(Schedule, CallsThatChangeCallsOfTheSameFrame) {
    EngineHarness h(10);
    auto& a = h.engine().create("a").addComponent<Counter>();
    auto& b = h.engine().create("b").addComponent<Counter>();
    // Due in the same frame as a's call, but cancelled by it first.
    a.invoke("first", 0.1, [&] {
        a.calls.push_back("first");
        b.cancelInvoke("second");
        a.cancelInvoke();  // its own call has already fired
    });
    b.invoke("second", 0.1, [&] { b.calls.push_back("second"); });
    // A call that schedules itself again under its own name.
    int again = 0;
    std::function<void()> rearm = [&] {
        ++again;
        b.invoke("again", 0.1, rearm);
    };
    b.invoke("again", 0.1, rearm);
    h.runFrames(1);
    EXPECT_EQ(a.calls, std::vector<std::string>{"first"});
    EXPECT_TRUE(b.calls.empty());
    EXPECT_FALSE(a.isInvoking("first"));
    EXPECT_FALSE(b.isInvoking("second"));
    EXPECT_EQ(again, 1);
    EXPECT_TRUE(b.isInvoking("again"));
    h.runFrames(2);
    EXPECT_EQ(again, 3);
    b.cancelInvoke("again");
    h.runFrames(2);
    EXPECT_EQ(again, 3);
}

TEST(Routine, StoppingOneRoutineLeavesTheOthers) {
    EngineHarness h;
    int liveA = 0, liveB = 0;
    auto& a = h.engine().create("a").addComponent<Ticker>(liveA);
    auto& b = h.engine().create("b").addComponent<Ticker>(liveB);
    const qel::RoutineId first = a.startRoutine(a.loop());
    a.startRoutine(a.loop());
    const qel::RoutineId ofB = b.startRoutine(b.loop());
    EXPECT_EQ(liveA, 2);

    a.stopRoutine(ofB);  // another component's routine is not a's to stop
    EXPECT_EQ(liveB, 1);
    a.stopRoutine(first);
    EXPECT_EQ(liveA, 1);
    a.stopRoutine(first);  // already stopped
    h.runFrames(2);
    EXPECT_EQ(a.resumed, 2 + 2);  // both started, then the second alone
    EXPECT_EQ(h.engine().routineCount(), 2u);

    // A routine that stops itself runs on to its next wait and is not resumed after it.
    qel::RoutineId self = 0;
    b.onResume = [&] { b.stopRoutine(self); };
    b.stopAllRoutines();
    b.resumed = 0;
    self = b.startRoutine(b.loop());
    h.runFrames(2);
    EXPECT_EQ(b.resumed, 2);  // at its start (its id not known yet) and in the frame it stopped itself
    EXPECT_EQ(liveB, 0);

    // A routine and the child it awaits end together; one that ended by itself is not stopped again.
    b.onResume = nullptr;
    b.startRoutine(b.parent());
    EXPECT_EQ(liveB, 2);
    h.frame();
    b.stopAllRoutines();
    EXPECT_EQ(liveB, 0);
    const qel::RoutineId ended = b.startRoutine(b.once());
    h.runFrames(2);
    EXPECT_EQ(liveB, 0);
    b.stopRoutine(ended);
    b.stopAllRoutines();
    EXPECT_EQ(liveA, 1);
    EXPECT_EQ(h.engine().routineCount(), 1u);
}

TEST(Routine, RoutinesOfObjectsDestroyedInTheFrameTheyRun) {
    struct Case {
        bool immediate;
        int victimResumes;  // counting the start
    };
    for (const Case c : {Case{true, 2}, Case{false, 3}}) {
        SCOPED_TRACE(c.immediate ? "destroyImmediate" : "destroy");
        EngineHarness h;
        int live = 0;
        auto& killer = h.engine().create("killer").addComponent<Ticker>(live);
        auto& victim = h.engine().create("victim").addComponent<Ticker>(live);
        auto& bystander = h.engine().create("bystander").addComponent<Ticker>(live);
        int victimResumes = 0;  // kept outside the victim, which is freed
        victim.onResume = [&] { ++victimResumes; };
        killer.startRoutine(killer.loop());
        victim.startRoutine(victim.loop());
        bystander.startRoutine(bystander.loop());
        killer.onResume = [&] {
            if (qel::Time::frameCount() != 2) return;
            if (c.immediate) {
                h.engine().destroyImmediate(victim.gameObject());
            } else {
                h.engine().destroy(victim.gameObject());
            }
        };
        h.runFrames(4);
        EXPECT_EQ(victimResumes, c.victimResumes);
        EXPECT_EQ(bystander.resumed, 5);
        EXPECT_EQ(live, 2);
        EXPECT_EQ(h.engine().routineCount(), 2u);
        EXPECT_EQ(h.engine().find("victim"), nullptr);
    }
}

namespace {

// A scene object with a routine and a repeating call; on its destruction it may destroy others.
struct Busy : qel::Component {
    int* live;
    int* calls;
    std::vector<std::string> destroyOnDestroy;
    Busy(int& l, int& c) : live(&l), calls(&c) {}
    qel::Routine loop() {
        FrameGuard g(*live);
        for (;;) co_await qel::NextFrame{};
    }
    void awake() override {
        startRoutine(loop());
        invokeRepeating("tick", 0, 0, [this] { ++*calls; });
    }
    void onDestroy() override {
        for (const auto& name : destroyOnDestroy) {
            if (auto* o = qel::engine().find(name)) qel::engine().destroy(*o);
        }
    }
};

}  // namespace

TEST(Scenes, UnloadEndsItsRoutinesAndCallsWhenItsObjectsDestroyMore) {
    for (const bool inFrame : {false, true}) {
        SCOPED_TRACE(inFrame ? "in a frame" : "outside a frame");
        EngineHarness h;
        int liveA = 0, callsA = 0, liveB = 0, callsB = 0;
        auto& scenes = h.engine().scenes();
        scenes.registerScene(0, "A", [&] {
            for (const char* name : {"a0", "a1", "a2"}) qel::engine().create(name).addComponent<Busy>(liveA, callsA);
            // a1 takes a later object of its own scene and one of the other scene with it.
            qel::engine().find("a1")->getComponent<Busy>()->destroyOnDestroy = {"a2", "b-victim"};
            qel::engine().create("child", &qel::engine().find("a0")->transform()).addComponent<Busy>(liveA, callsA);
        });
        scenes.registerScene(1, "B", [&] {
            for (const char* name : {"b-keep", "b-victim"}) qel::engine().create(name).addComponent<Busy>(liveB, callsB);
        });
        scenes.loadScene(0, qel::LoadSceneMode::Additive);
        scenes.loadScene(1, qel::LoadSceneMode::Additive);
        h.frame();
        EXPECT_EQ(liveA, 4);
        EXPECT_EQ(callsA, 4);

        if (inFrame) {
            bool asked = false;
            const int hook = h.engine().addFrameHook([&] {
                if (!asked) scenes.unloadSceneAsync(0);
                asked = true;
            });
            h.frame();
            h.engine().removeFrameHook(hook);
        } else {
            scenes.unloadSceneAsync(0);
        }
        EXPECT_EQ(liveA, 0);
        EXPECT_EQ(liveB, 1);
        for (const char* gone : {"a0", "a1", "a2", "child", "b-victim"}) EXPECT_EQ(h.engine().find(gone), nullptr) << gone;
        ASSERT_NE(h.engine().find("b-keep"), nullptr);
        EXPECT_EQ(h.engine().objectCount(), 1u);

        const int a = callsA, b = callsB;
        h.runFrames(2);
        EXPECT_EQ(callsA, a);
        EXPECT_EQ(callsB, b + 2);
        EXPECT_EQ(h.engine().routineCount(), 1u);
    }
}

TEST(Objects, DestroyedWhileBeingBuiltOrFromOnDestroyOutsideAFrame) {
    EngineHarness h;
    std::vector<std::string> woke;
    struct Waker : qel::Component {
        std::vector<std::string>* woke;
        std::string victim;
        explicit Waker(std::vector<std::string>& w) : woke(&w) {}
        void awake() override {
            woke->push_back(gameObject().name());
            if (auto* o = qel::engine().findIncludingInactive(victim)) qel::engine().destroy(*o);
        }
    };
    // The builder destroys one object it made, and an awake destroys one built after it.
    h.engine().scenes().registerScene(0, "Built", [&] {
        auto& gone = qel::engine().create("gone");
        gone.addComponent<Waker>(woke);
        qel::engine().destroy(gone);
        qel::engine().create("kept").addComponent<Waker>(woke).victim = "later";
        qel::engine().create("later").addComponent<Waker>(woke);
    });
    h.engine().scenes().loadScene(0);
    EXPECT_EQ(woke, std::vector<std::string>{"kept"});
    EXPECT_EQ(h.engine().objectCount(), 1u);

    // A component whose destruction takes its own object along.
    struct TakesItsObject : qel::Component {
        void onDestroy() override { qel::engine().destroy(gameObject()); }
    };
    auto& o = h.engine().create("o");
    auto& t = o.addComponent<TakesItsObject>();
    h.engine().destroy(t);
    EXPECT_EQ(h.engine().find("o"), nullptr);
    EXPECT_EQ(h.engine().objectCount(), 1u);
}
