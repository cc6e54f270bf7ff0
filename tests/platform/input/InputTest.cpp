/*
 * Feeds key, mouse and touch events into Input, runs engine frames and checks what a reader sees
 * in each. Fed events wait for the next frame, so the pattern is feed, frame, read, and the values
 * read after a frame are the ones that frame had. Each test builds an EngineHarness before feeding
 * anything, because Input is used through static calls and a test must start without held keys or
 * touches. Where the view from inside a frame matters, a small component records it in update().
 * The last test covers when Input counts as at rest.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "tests/support/EngineHarness.h"

using qel::Input;
using qel::KeyCode;
using qel::TouchPhase;
using qeltest::EngineHarness;

namespace {

// `held` is the state; `down` and `up` are edges, true just in the frame where the state changes.
struct KeyFrame {
    bool held, down, up;
};

KeyFrame keyNow(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }

void expectKey(KeyCode k, KeyFrame want) {
    const KeyFrame got = keyNow(k);
    EXPECT_EQ(got.held, want.held);
    EXPECT_EQ(got.down, want.down);
    EXPECT_EQ(got.up, want.up);
}

// Records what a component sees in update(), so the frame's view is checked, not the test's.
class Watch : public qel::Component {
public:
    std::vector<KeyFrame> seen;
    void update() override { seen.push_back(keyNow(KeyCode::Space)); }
};

}  // namespace

TEST(Input, KeyEdgesLastExactlyOneFrame) {
    EngineHarness h;
    auto& w = h.engine().create("w").addComponent<Watch>();
    Input::setKey(KeyCode::Space, true);
    h.frame();
    h.frame();
    Input::setKey(KeyCode::Space, false);
    h.frame();
    h.frame();
    // Fatal, because the loop below indexes four entries. update() runs once per frame, so there
    // must be exactly that many.
    ASSERT_EQ(w.seen.size(), 4u);
    // In order: pressed, still held, released, idle.
    const KeyFrame want[] = {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.seen[i].held, want[i].held);
        EXPECT_EQ(w.seen[i].down, want[i].down);
        EXPECT_EQ(w.seen[i].up, want[i].up);
    }
}

TEST(Input, APressAndReleaseBeforeOneFrameIsNotLost) {
    EngineHarness h;
    Input::setKey(KeyCode::A, true);
    Input::setKey(KeyCode::A, false);
    // Edges of one key are not merged: each takes a frame of its own, so down, up, down is spread
    // over the three frames below.
    Input::setKey(KeyCode::A, true);  // and down again: three frames of edges
    h.frame();
    expectKey(KeyCode::A, {true, true, false});
    h.frame();
    expectKey(KeyCode::A, {false, false, true});
    h.frame();
    expectKey(KeyCode::A, {true, true, false});
    // A repeated down while held is no new edge.
    Input::setKey(KeyCode::A, true);
    h.frame();
    expectKey(KeyCode::A, {true, false, false});
}

TEST(Input, WhatIsFedDuringAFrameShowsInTheNext) {
    EngineHarness h;
    struct Feeder : qel::Component {
        bool sawDown = false;
        void update() override {
            Input::setKey(KeyCode::Escape, true);
            // Stays true once set. In the first frame the key was fed a line earlier and must not
            // show yet; in the second that press arrives as a down edge.
            sawDown = sawDown || Input::GetKeyDown(KeyCode::Escape);
        }
    };
    auto& f = h.engine().create("f").addComponent<Feeder>();
    h.frame();
    EXPECT_FALSE(f.sawDown);
    h.frame();
    EXPECT_TRUE(f.sawDown);
}

// A component that only ever asks GetKeyDown (the frame's first and only use of Input) sees each press
// in exactly one frame, however many quiet frames lie between.
TEST(Input, KeyDownAloneSeesEachPressOnce) {
    EngineHarness h;
    struct Poller : qel::Component {
        std::vector<bool> seen;
        void update() override { seen.push_back(Input::GetKeyDown(KeyCode::Escape)); }
    };
    auto& p = h.engine().create("p").addComponent<Poller>();
    h.frame();
    Input::setKey(KeyCode::Escape, true);
    h.frame();
    h.frame();
    Input::setKey(KeyCode::Escape, false);
    h.frame();
    Input::setKey(KeyCode::Escape, true);
    h.frame();
    // Frame by frame: idle, pressed, held, released, pressed again.
    EXPECT_EQ(p.seen, (std::vector<bool>{false, true, false, false, true}));
}

TEST(Input, TouchPhasesFollowTheFinger) {
    EngineHarness h;
    Input::beginTouch(3, {100, 200});
    h.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // GetTouch takes a position in the list, not a finger: finger 3 is at index 0 as the single
    // touch.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    h.frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::moveTouch(3, {110, 200});
    Input::moveTouch(3, {130, 190});
    h.frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (qel::Vec2{130, 190}));
    // The two moves fold into one: from (100, 200) to (130, 190) is (30, -10), measured from the
    // last frame and not from the last event.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (qel::Vec2{30, -10}));
    h.frame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (qel::Vec2{0, 0}));
    Input::endTouch(3);
    h.frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays listed for one frame, so that readers can see the phase, and is then
    // dropped.
    h.frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);  // out of range: a default touch
}

TEST(Input, AQuickTapIsBeganThenEndedAndStrayEventsAreIgnored) {
    EngineHarness h;
    Input::moveTouch(1, {5, 5});  // never began
    Input::endTouch(1);
    Input::beginTouch(0, {10, 10});
    Input::moveTouch(0, {20, 10});
    Input::endTouch(0);
    Input::beginTouch(2, {50, 50});
    Input::beginTouch(2, {60, 60});  // already down
    h.frame();
    // Fingers 0 and 2. Finger 1 never began, so its move and end create no entry.
    ASSERT_EQ(Input::touchCount(), 2);
    // Began has a frame to itself, even though the move and the end were fed before that frame
    // ran.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    h.frame();
    // The move and the end of finger 0 share the next frame; the second begin of finger 2 did nothing.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (qel::Vec2{20, 10}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).position, (qel::Vec2{50, 50}));
    Input::cancelTouch(2);
    h.frame();
    // Finger 2 has moved up to index 0 now that finger 0 is gone; code that follows a finger has
    // to go by fingerId.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    h.frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, NamedAxesAndButtons) {
    EngineHarness h;
    Input::setKey(KeyCode::D, true);
    Input::setKey(KeyCode::UpArrow, true);
    Input::setKey(KeyCode::DownArrow, true);
    Input::setMouseButton(0, true);
    // Gives the mouse a known position first, so that the next frame's movement is measured from
    // (100, 100).
    Input::setMousePosition({100, 100});
    h.frame();
    Input::setMousePosition({130, 80});
    Input::addScroll({0, 2});
    h.frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);  // up and down cancel
    // Mouse axes are a tenth of the movement: 130 - 100 = 30 gives 3, and 80 - 100 = -20 gives -2.
    // The wheel is scaled alike, 2 to 0.2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));  // that was the frame before
    h.frame();
    // Movement and scroll belong to one frame and fall to zero without new events, unlike a held
    // key.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);

    Input::setKey(KeyCode::Space, true);
    Input::setMouseButton(7, true);  // no such button
    h.frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_TRUE(Input::anyKeyDown());
}

// Each named button by its key and its mouse button, and names that only look like one.
TEST(Input, EveryNamedButtonReadsItsSwitches) {
    struct Case {
        const char* name;
        KeyCode key;
        int mouse;  // -1: none
    };
    const Case cases[] = {{"Fire1", KeyCode::LeftControl, 0}, {"Fire2", KeyCode::LeftAlt, 1}, {"Fire3", KeyCode::LeftShift, 2},
                          {"Jump", KeyCode::Space, -1},       {"Submit", KeyCode::Return, -1}, {"Cancel", KeyCode::Escape, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case: the mouse button pressed below is never released, and would
        // make an earlier Fire button read true in the next case.
        EngineHarness h;
        Input::setKey(c.key, true);
        h.frame();
        EXPECT_TRUE(Input::GetButtonDown(c.name));
        EXPECT_TRUE(Input::GetButton(c.name));
        Input::setKey(c.key, false);
        h.frame();
        EXPECT_TRUE(Input::GetButtonUp(c.name));
        EXPECT_FALSE(Input::GetButton(c.name));
        if (c.mouse >= 0) {
            Input::setMouseButton(c.mouse, true);
            h.frame();
            EXPECT_TRUE(Input::GetButton(c.name));
        }
        for (const Case& other : cases) {
            // Compares addresses to leave out the case's own row.
            if (&other != &c) {
                EXPECT_FALSE(Input::GetButton(other.name)) << other.name;
            }
        }
    }
    EngineHarness h;
    // With these keys down, a lookup that ignored case or accepted a shortened or lengthened name
    // would read true.
    for (KeyCode k : {KeyCode::LeftControl, KeyCode::Space, KeyCode::Return, KeyCode::Escape}) Input::setKey(k, true);
    h.frame();
    for (const char* name : {"Fire0", "Fire4", "fire1", "Jum", "jump", "Submit!", "Cance", ""}) EXPECT_FALSE(Input::GetButton(name)) << name;
    // One line for each of the eight unknown names, the empty one included.
    EXPECT_EQ(h.timeline().logLines().size(), 8u);
}

TEST(Input, UnknownNamesReadZeroAndAreLoggedOnce) {
    EngineHarness h;
    EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Fire9"));
    // Three reads, two lines: the repeated Throttle read adds none.
    EXPECT_EQ(h.timeline().logLines(),
              (std::vector<std::string>{"Input axis Throttle is not set up", "Input button Fire9 is not set up"}));
}

TEST(Input, KeyNamesAndANewRunStartsClean) {
    EngineHarness h;
    // Key names are matched without regard to case.
    EXPECT_EQ(qel::keyCodeFromName("escape"), KeyCode::Escape);
    EXPECT_EQ(qel::keyCodeFromName("ALPHA1"), KeyCode::Alpha1);
    EXPECT_EQ(qel::keyCodeFromName("Count"), std::nullopt);
    EXPECT_EQ(qel::keyCodeFromName(""), std::nullopt);
    EXPECT_EQ(qel::keyCodeName(KeyCode::F12), "F12");

    Input::setKey(KeyCode::W, true);
    Input::beginTouch(0, {1, 1});
    // Lets the key and the touch take effect, so the new run has live state to clear and not just
    // waiting events.
    h.frame();
    h.engine().newRun();
    h.frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_EQ(Input::touchCount(), 0);
}

// At rest is what lets the back key's pump sleep: it must not hold while anything fed is still to be
// taken in or lasts into the frame, or the next frame's input would differ from what a reader saw.
TEST(Input, AtRestOnlyOnceEverythingFedHasBeenTakenInAndWornOff) {
    EngineHarness h;
    // The cases run in order on one harness and build on each other: the second releases the key
    // that the first pressed, and the last lifts the finger put down before it.
    struct Case {
        const char* what;
        // A plain function pointer, which is enough because the lambdas capture nothing.
        void (*feed)();
        // 2 stands for one frame in which the input shows and one in which it has worn off. A held
        // key does not prevent rest, but a finger on the glass does.
        int framesToRest;  // frames after the feed until at rest again; -1: not until the next case
    };
    const Case cases[] = {
        {"key pressed", [] { qel::Input::setKey(qel::KeyCode::Escape, true); }, 2},
        {"key held, then released", [] { qel::Input::setKey(qel::KeyCode::Escape, false); }, 2},
        {"mouse moved", [] { qel::Input::setMousePosition({10, 20}); }, 2},
        {"wheel turned", [] { qel::Input::addScroll({0, 1}); }, 2},
        {"finger down", [] { qel::Input::beginTouch(3, {5, 5}); }, -1},
        {"finger up", [] { qel::Input::endTouch(3); }, 2},
    };
    // Takes in whatever the start left, so that the first case begins at rest.
    h.frame();
    bool resting = true;
    for (const Case& c : cases) {
        if (resting) {
            ASSERT_TRUE(qel::Input::atRest()) << "before: " << c.what;
        }
        resting = c.framesToRest >= 0;
        c.feed();
        // Fed but not yet taken in by a frame: that alone must end the rest.
        EXPECT_FALSE(qel::Input::atRest()) << c.what;
        if (c.framesToRest < 0) {
            h.runFrames(3);
            EXPECT_FALSE(qel::Input::still());
            EXPECT_FALSE(qel::Input::atRest()) << c.what << ": a finger on the glass";
            continue;
        }
        // Covers the frames before the last one; with 2 it runs once, for the frame that still
        // shows the edge or movement.
        for (int i = 1; i < c.framesToRest; ++i) {
            h.frame();
            qel::Input::still();  // a reader takes the frame's input in
            EXPECT_FALSE(qel::Input::atRest()) << c.what << " after " << i << " frames";
        }
        h.frame();
        qel::Input::still();
        EXPECT_TRUE(qel::Input::atRest()) << c.what;
    }
}
