/*
 * Drives coroutines through a harness that steps frames by hand, and checks in which frame they
 * resume and when their memory goes. A test starts a routine on a component, which runs it up to
 * its first wait before startRoutine returns, then steps frames and compares what the routine
 * recorded, often with the frame number. Freed coroutine frames are seen through FrameGuard, whose
 * counter returns to 0 once the coroutine's locals are destroyed. In the tests that destroy the
 * component, that counter lives in the test body so it can still be read.
 */
#include <gtest/gtest.h>

#include <memory>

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

struct Runner : qel::Component {
    std::vector<std::string> steps;
    int ownLive = 0;
    int* liveOut = &ownLive;  // outlives the component when a test points it elsewhere

    qel::Routine waits() {
        // Takes the counter's address when the body starts, so a test must set liveOut before
        // starting the routine.
        FrameGuard g(*liveOut);
        steps.push_back("begin@" + std::to_string(qel::Time::frameCount()));
        co_await qel::NextFrame{};
        steps.push_back("next@" + std::to_string(qel::Time::frameCount()));
        co_await qel::WaitForSeconds{1};
        steps.push_back("game1s@" + std::to_string(qel::Time::frameCount()));
        co_await qel::WaitForSecondsRealtime{1};
        steps.push_back("real1s@" + std::to_string(qel::Time::frameCount()));
    }
    qel::Routine forever() {
        FrameGuard g(*liveOut);
        // Has no way out of the loop, so its guard goes away only if the engine destroys the
        // suspended frame.
        for (;;) co_await qel::NextFrame{};
    }
    qel::Routine child(int n) {
        // With n of 0 the loop body is skipped and the child finishes without suspending, the case
        // parent() covers with its second await.
        for (int i = 0; i < n; ++i) co_await qel::NextFrame{};
        steps.push_back("child done");
    }
    qel::Routine parent() {
        co_await child(2);
        steps.push_back("parent after child");
        co_await child(0);
        steps.push_back("parent after empty child");
    }
};

}  // namespace

TEST(Routine, WaitsOnGameTimeRealTimeAndFrames) {
    EngineHarness h(10);
    auto& r = h.engine().create("r").addComponent<Runner>();
    r.startRoutine(r.waits());
    EXPECT_EQ(r.steps, std::vector<std::string>{"begin@0"});  // runs at once up to its first wait
    h.runFrames(30);
    // At 10 frames a second a 1 s wait is 10 frames, counted from the frame in which the wait
    // began: 1 + 10 = 11, then 11 + 10 = 21.
    EXPECT_EQ(r.steps, (std::vector<std::string>{"begin@0", "next@1", "game1s@11", "real1s@21"}));
    EXPECT_EQ(*r.liveOut, 0);
}

TEST(Routine, GameTimeWaitFreezesWithTheTimeScaleRealTimeWaitDoesNot) {
    EngineHarness h(10);
    struct Two : qel::Component {
        int game = 0, real = 0;
        qel::Routine g() { co_await qel::WaitForSeconds{0.5}; game = 1; }
        qel::Routine r() { co_await qel::WaitForSecondsRealtime{0.5}; real = 1; }
    };
    auto& t = h.engine().create("t").addComponent<Two>();
    t.startRoutine(t.g());
    t.startRoutine(t.r());
    // Set after both waits have begun. The 20 frames are 2 s of real time, enough for the 0.5 s
    // wait, and add nothing to game time; at scale 1 the next 5 frames add the missing 0.5 s.
    qel::Time::setTimeScale(0);
    h.runFrames(20);
    EXPECT_EQ(t.game, 0);
    EXPECT_EQ(t.real, 1);
    qel::Time::setTimeScale(1);
    h.runFrames(5);
    EXPECT_EQ(t.game, 1);
}

TEST(Routine, EndsAndIsFreedWhenItsObjectIsDeactivatedOrDestroyed) {
    for (const bool destroy : {false, true}) {
        EngineHarness h;
        auto& o = h.engine().create("o");
        auto& r = o.addComponent<Runner>();
        int live = 0;
        r.liveOut = &live;
        r.startRoutine(r.forever());
        h.runFrames(3);
        EXPECT_EQ(live, 1);
        if (destroy) {
            // No frame is stepped before the count is read: the routine must be freed within the
            // call itself.
            h.engine().destroy(o);
            EXPECT_EQ(live, 0) << "destroy";
        } else {
            o.setActive(false);
            EXPECT_EQ(live, 0) << "deactivate";
            o.setActive(true);  // does not come back
            h.runFrames(2);
            EXPECT_EQ(live, 0);
        }
        EXPECT_EQ(h.engine().routineCount(), 0u);
    }
}

TEST(Routine, DisablingTheComponentAloneKeepsItRunning) {
    EngineHarness h;
    auto& r = h.engine().create("o").addComponent<Runner>();
    r.startRoutine(r.forever());
    r.setEnabled(false);
    h.runFrames(2);
    EXPECT_EQ(*r.liveOut, 1);
    r.stopAllRoutines();
    EXPECT_EQ(*r.liveOut, 0);
}

TEST(Routine, RefusedOnAnInactiveObject) {
    EngineHarness h;
    auto& o = h.engine().create("o");
    auto& r = o.addComponent<Runner>();
    o.setActive(false);
    // 0 is the id of a routine that was refused. The coroutine passed in must still be released,
    // which the counter below shows.
    EXPECT_EQ(r.startRoutine(r.forever()), 0u);
    EXPECT_EQ(*r.liveOut, 0);
    ASSERT_FALSE(h.timeline().logLines().empty());
}

TEST(Routine, WaitUntilPredicateAndRequest) {
    EngineHarness h;
    struct Request {
        bool done = false;
        bool isDone() const { return done; }
    };
    struct Waiter : qel::Component {
        bool flag = false, afterFlag = false, afterRequest = false;
        std::shared_ptr<Request> req = std::make_shared<Request>();
        qel::Routine run() {
            // The predicate reads flag through this at each check, so setting it between two
            // frames is noticed in the next one.
            co_await qel::WaitUntil{[this] { return flag; }};
            afterFlag = true;
            co_await qel::WaitForRequest(req);
            afterRequest = true;
        }
    };
    auto& w = h.engine().create("w").addComponent<Waiter>();
    w.startRoutine(w.run());
    h.runFrames(3);
    EXPECT_FALSE(w.afterFlag);
    w.flag = true;
    h.frame();
    EXPECT_TRUE(w.afterFlag);
    h.runFrames(3);
    EXPECT_FALSE(w.afterRequest);
    w.req->done = true;
    h.frame();
    EXPECT_TRUE(w.afterRequest);
}

TEST(Routine, AwaitingARoutineRunsItToItsEnd) {
    EngineHarness h;
    auto& r = h.engine().create("r").addComponent<Runner>();
    r.startRoutine(r.parent());
    h.runFrames(5);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"child done", "parent after child", "child done",
                                                 "parent after empty child"}));
}

TEST(Routine, EndOfFrameResumesAfterLateUpdateInTheSameFrame) {
    EngineHarness h;
    struct Late : qel::Component {
        std::vector<std::string> seen;
        void lateUpdate() override { seen.push_back("late"); }
        qel::Routine run() {
            co_await qel::WaitForEndOfFrame{};
            seen.push_back("eof@" + std::to_string(qel::Time::frameCount()));
        }
        void update() override {
            // update comes before lateUpdate, so frame 2 records late first and eof@2 after it.
            if (qel::Time::frameCount() == 2) startRoutine(run());
        }
    };
    auto& l = h.engine().create("l").addComponent<Late>();
    h.runFrames(3);
    EXPECT_EQ(l.seen, (std::vector<std::string>{"late", "late", "eof@2", "late"}));
}

// The end-of-frame pass is skipped when nothing waits for it: a wait begun anywhere (an update, onGUI
// after the frame's routines, the end-of-frame pass itself, between frames) must still be seen.
TEST(Routine, EndOfFrameWaitsBegunAnywhereAreResumed) {
    EngineHarness h;
    struct EndWaits : qel::Component {
        std::vector<std::string> seen;
        // Takes tag by value: it is then stored in the coroutine frame, whereas a reference to the
        // caller's temporary string would dangle after the first wait.
        qel::Routine run(std::string tag, int times) {
            for (int i = 0; i < times; ++i) {
                co_await qel::WaitForEndOfFrame{};
                seen.push_back(tag + "@" + std::to_string(qel::Time::frameCount()));
            }
        }
        void update() override {
            if (qel::Time::frameCount() == 2) startRoutine(run("update", 1));
        }
        void onGUI() override {
            // Waits twice: the second wait begins inside the end-of-frame pass of frame 3 and must
            // come in frame 4, not in that same pass.
            if (qel::Time::frameCount() == 3) startRoutine(run("gui", 2));
        }
    };
    auto& e = h.engine().create("e").addComponent<EndWaits>();
    h.runFrames(4);
    e.startRoutine(e.run("between", 1));
    h.runFrames(3);
    EXPECT_EQ(e.seen, (std::vector<std::string>{"update@2", "gui@3", "gui@4", "between@5"}));
}

TEST(Routine, ARoutineThatDestroysItsOwnObjectEndsSafely) {
    EngineHarness h;
    struct SelfDestruct : qel::Component {
        int* live;
        explicit SelfDestruct(int& l) : live(&l) {}
        qel::Routine run() {
            FrameGuard g(*live);
            co_await qel::NextFrame{};
            // The body is still running here, and a coroutine may be destroyed only while
            // suspended, so its frame has to last until the next co_await.
            qel::engine().destroyImmediate(gameObject());
            co_await qel::NextFrame{};  // never resumed
            ADD_FAILURE() << "resumed after its object was destroyed";
        }
    };
    int live = 0;
    auto& s = h.engine().create("s").addComponent<SelfDestruct>(live);
    s.startRoutine(s.run());
    h.runFrames(3);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(h.engine().objectCount(), 0u);
}

TEST(Routine, AnExceptionEndsTheRoutineAndIsLogged) {
    EngineHarness h;
    struct Thrower : qel::Component {
        qel::Routine run() {
            // Waits first, so the exception leaves the body during a frame's resume and not inside
            // startRoutine.
            co_await qel::NextFrame{};
            throw std::runtime_error("boom");
        }
    };
    auto& t = h.engine().create("t").addComponent<Thrower>();
    t.startRoutine(t.run());
    h.runFrames(2);
    EXPECT_EQ(h.engine().routineCount(), 0u);
    EXPECT_EQ(h.timeline().logLines().back(), "Exception in coroutine: boom");
}

TEST(Routine, OwningCapturesInANamedAwaitableAreReleasedWithTheRoutine) {
    EngineHarness h;
    struct Owner : qel::Component {
        std::weak_ptr<int> seen;
        bool go = false;
        qel::Routine run() {
            auto shared = std::make_shared<int>(1);
            seen = shared;
            // Two owners hold the int, the local shared and the lambda's copy inside the named
            // awaitable. The weak pointer seen expires only after both are gone, so it shows that
            // the awaitable was released along with the routine's locals.
            qel::WaitUntil ready{[shared, this] { return go && *shared == 1; }};
            co_await ready;
        }
    };
    auto& o = h.engine().create("o").addComponent<Owner>();
    o.startRoutine(o.run());
    h.frame();
    EXPECT_FALSE(o.seen.expired());
    o.go = true;
    h.frame();
    EXPECT_TRUE(o.seen.expired());
}

// Frames with every routine waiting on a time not reached pass them by; a wait begun later that ends
// sooner, a predicate (asked every frame) and a routine resumed in the same frame as another all still
// come in their frame.
TEST(Routine, LaterShorterWaitsAndPredicatesAreNotHeldUpByALongWait) {
    EngineHarness h(10);
    struct Waits : qel::Component {
        std::vector<std::string> steps;
        int asked = 0;
        qel::Routine wait(double seconds, std::string name) {
            co_await qel::WaitForSeconds{seconds};
            steps.push_back(name + "@" + std::to_string(qel::Time::frameCount()));
        }
        qel::Routine until(int frame) {
            // The comma expression counts the question and then answers it, so asked shows how
            // often the engine polled.
            co_await qel::WaitUntil{[this, frame] { return ++asked, qel::Time::frameCount() >= frame; }};
            steps.push_back("until@" + std::to_string(qel::Time::frameCount()));
        }
    };
    auto& w = h.engine().create("w").addComponent<Waits>();
    w.startRoutine(w.wait(5, "long"));
    // For these frames the 5 s wait is the only one, so nothing is due before frame 50. The 0.3 s
    // waits begun at frame 10 must bring that forward to 13.
    h.runFrames(10);
    w.startRoutine(w.wait(0.3, "short"));    // from frame 10: due at 1.3 s
    w.startRoutine(w.wait(0.3, "short2"));
    h.runFrames(10);
    w.startRoutine(w.until(25));
    h.runFrames(40);
    EXPECT_EQ(w.steps, (std::vector<std::string>{"short@13", "short2@13", "until@25", "long@50"}));
    EXPECT_EQ(w.asked, 1 + 5);  // once as it began at frame 20, then frames 21 to 25
}
