/*
 * Drives the UI through its public calls: taps by object name, clicks at a screen point, hit
 * tests, draw order, and the value rules of toggles and sliders. Each test starts with its own
 * EngineHarness, which has to exist before makeButton because that helper builds objects through
 * the global engine. A tap or click only queues a press and returns whether some widget accepted
 * it. The handler runs inside the next h.frame(), so counters and the "ui" timeline records are
 * checked after that call.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Ui.h"
#include "tests/support/EngineHarness.h"

using qel::Anchor;
using qel::Button;
using qel::GameObject;
using qel::Ui;
using qeltest::EngineHarness;

namespace {

// A button with an image at the given reference rectangle; `clicks` counts its onClick.
Button& makeButton(const char* name, qel::Rect at, int& clicks, qel::Transform* parent = nullptr) {
    GameObject& o = qel::engine().create(name, parent);
    o.addComponent<qel::RectLayout>().place(Anchor::TopLeft, at);
    o.addComponent<qel::Image>();
    Button& b = o.addComponent<Button>();
    b.onClick.add([&clicks] { ++clicks; });
    return b;
}

}  // namespace

TEST(Ui, TapBetweenFramesIsDeliveredInTheNextFrameAndRecorded) {
    EngineHarness h;
    int clicks = 0;
    makeButton("Play", {0, 0, 100, 50}, clicks);
    EXPECT_TRUE(Ui::tap("Play"));
    EXPECT_EQ(clicks, 0);
    // Nothing has run yet: the press sits in the queue until the frame below delivers it.
    EXPECT_EQ(Ui::pendingCount(), 1u);
    h.frame();
    EXPECT_EQ(clicks, 1);
    const auto taps = h.timeline().find("ui", {{"op", "tap"}, {"name", "Play"}});
    ASSERT_EQ(taps.size(), 1u);
    // The record carries the number of the frame that delivered the press, here the first one the
    // harness runs.
    EXPECT_EQ(taps[0]->at.frame, 1);
}

TEST(Ui, TapRefusesMissingInactiveAndNonInteractableButtons) {
    EngineHarness h;
    int clicks = 0;
    Button& off = makeButton("Locked", {0, 0, 10, 10}, clicks);
    off.interactable = false;
    GameObject& parent = h.engine().create("Panel");
    makeButton("Hidden", {0, 0, 10, 10}, clicks, &parent.transform());
    // Hidden keeps its own active flag; it is refused because its parent is off.
    parent.setActive(false);
    Button& disabled = makeButton("Disabled", {0, 0, 10, 10}, clicks);
    disabled.setEnabled(false);
    h.engine().create("NoButton").addComponent<qel::Text>("x");

    // "Missing" was never created, and "NoButton" exists but carries only a text, so a name match
    // alone is not enough for a tap.
    for (const char* name : {"Missing", "Locked", "Hidden", "Disabled", "NoButton"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Ui::tap(name));
    }
    h.frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(h.timeline().count("ui"), 0u);
}

// A press is checked twice, once when it is queued and again when it is delivered. Both halves
// queue a valid press and then spoil its target before the frame.
TEST(Ui, APressQueuedForAWidgetThatStopsBeingPressableIsDropped) {
    EngineHarness h;
    int clicks = 0;
    Button& b = makeButton("Play", {0, 0, 10, 10}, clicks);
    ASSERT_TRUE(Ui::tap("Play"));
    b.interactable = false;
    h.frame();
    EXPECT_EQ(clicks, 0);

    b.interactable = true;
    ASSERT_TRUE(Ui::tap("Play"));
    // The queue still holds a press for this button, so delivery must cope with a widget that no
    // longer exists.
    h.engine().destroy(b.gameObject());  // outside a frame: freed at once
    h.frame();
    // The count covers both halves of the test: a dropped press leaves no timeline record either.
    EXPECT_EQ(h.timeline().count("ui"), 0u);
}

// Two same-named objects: the first one that can take the tap does.
TEST(Ui, TapFindsTheActiveButtonAmongNamesakes) {
    EngineHarness h;
    int first = 0, second = 0;
    GameObject& hidden = h.engine().create("Menu");
    // The inactive namesake is created first, so a lookup that stopped at the first matching name
    // would refuse the tap.
    makeButton("Back", {0, 0, 10, 10}, first, &hidden.transform());
    hidden.setActive(false);
    makeButton("Back", {0, 0, 10, 10}, second);
    EXPECT_TRUE(Ui::tap("Back"));
    h.frame();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(Ui, AHandlerThatLoadsASceneRunsWithTheFramesDeferredLoad) {
    EngineHarness h;
    int loads = 0;
    h.engine().scenes().registerScene(0, "Menu", [&] {
        ++loads;
        int unused = 0;
        Button& b = makeButton("Reload", {0, 0, 10, 10}, unused);
        b.onClick.add([&b] {
            qel::engine().scenes().loadScene(0);
            b.gameObject().setName("still here");  // the load waits for the end of the frame
        });
    });
    // Called outside a frame, the load builds the scene at once, which is why the tap on the next
    // line already finds its button.
    h.engine().scenes().loadScene(0);
    ASSERT_TRUE(Ui::tap("Reload"));
    h.frame();
    // One load comes from the direct call above and one from the handler during the frame.
    EXPECT_EQ(loads, 2);
    // The handler renamed the first button, so an object called "Reload" can only come from the
    // second build of the scene.
    EXPECT_NE(h.engine().find("Reload"), nullptr);
}

TEST(Ui, ClickAtPressesTheTopmostWidgetAndPanelsBlockWhatIsBeneath) {
    EngineHarness h;
    int under = 0, over = 0, child = 0;
    makeButton("Under", {0, 0, 200, 200}, under);
    // Over spans 50 to 150 on both axes and Child 60 to 80, both inside Under's 0 to 200. The
    // point (70, 70) therefore lies in all three, (100, 100) in Over and Under, and (10, 10) in
    // Under alone.
    Button& top = makeButton("Over", {50, 50, 100, 100}, over);
    // A child is drawn after its parent, so it lies on top of it.
    makeButton("Child", {10, 10, 20, 20}, child, &top.gameObject().transform());  // (60, 60) on screen

    EXPECT_TRUE(Ui::clickAt({70, 70}));    // child of Over, on top
    EXPECT_TRUE(Ui::clickAt({100, 100}));  // Over
    EXPECT_TRUE(Ui::clickAt({10, 10}));    // only Under
    EXPECT_FALSE(Ui::clickAt({500, 500}));
    h.frame();
    EXPECT_EQ(child, 1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);

    // A non-interactable button on top takes the click and does nothing; so does a plain panel image.
    top.interactable = false;
    // Under also covers this point, so a false result shows that the click does not fall through
    // to it.
    EXPECT_FALSE(Ui::clickAt({100, 100}));
    top.interactable = true;
    GameObject& panel = h.engine().create("Panel");
    panel.addComponent<qel::RectLayout>().stretch();
    auto& img = panel.addComponent<qel::Image>(qel::Color::black().withAlpha(0.5f));
    EXPECT_FALSE(Ui::clickAt({100, 100}));
    // Without raycastTarget the panel is still drawn on top but no longer takes part in the hit
    // test, so Over is reached again.
    img.raycastTarget = false;
    EXPECT_TRUE(Ui::clickAt({100, 100}));
    h.frame();
    // Of the three clicks since the last check only the final one was accepted, which takes the
    // count from 1 to 2.
    EXPECT_EQ(over, 2);
}

TEST(Ui, ATextOnAButtonPressesTheButton) {
    EngineHarness h;
    int clicks = 0;
    Button& b = makeButton("Play", {0, 0, 200, 100}, clicks);
    GameObject& label = h.engine().create("Label", &b.gameObject().transform());
    label.addComponent<qel::RectLayout>().stretch();
    label.addComponent<qel::Text>("Play");
    // The stretched label covers the button and is hit first; the result is the button found above
    // it in the hierarchy.
    EXPECT_EQ(Ui::hitTest({100, 50}), &b);
    // The press point reaches the widget as a fraction of its rectangle.
    auto& s = h.engine().create("Zoom").addComponent<qel::Slider>(0.0f, 10.0f, 0.0f);
    s.gameObject().addComponent<qel::RectLayout>().place(Anchor::TopLeft, {300, 0, 100, 20});
    float changed = -1;
    s.onValueChanged.add([&](float v) { changed = v; });
    // The slider spans x 300 to 400, so 375 is (375 - 300) / 100 = 0.75 of its width, and 0.75 of
    // the range 0 to 10 gives 7.5.
    EXPECT_TRUE(Ui::clickAt({375, 10}));
    h.frame();
    EXPECT_FLOAT_EQ(s.value(), 7.5f);
    EXPECT_FLOAT_EQ(changed, 7.5f);
}

TEST(Ui, DrawOrderIsTheHierarchyWithInactiveBranchesLeftOut) {
    EngineHarness h;
    auto make = [&](const char* name, GameObject* parent) -> GameObject& {
        GameObject& o = h.engine().create(name, parent ? &parent->transform() : nullptr);
        o.addComponent<qel::RectLayout>();
        return o;
    };
    // Objects are created out of tree order on purpose. The result must be depth first with
    // siblings in creation order, so a2 comes before b although it is made after b1x.
    GameObject& a = make("a", nullptr);
    GameObject& b = make("b", nullptr);
    make("a1", &a);
    GameObject& b1 = make("b1", &b);
    make("b1x", &b1);
    make("a2", &a);
    GameObject& bare = h.engine().create("bare");  // no layout: not drawn, but its children are
    make("bare1", &bare);
    std::vector<std::string> names;
    for (GameObject* o : Ui::drawOrder()) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "a2", "b", "b1", "b1x", "bare1"}));
    // Switching off b1 also removes b1x, whose own flag is unchanged.
    b1.setActive(false);
    names.clear();
    for (GameObject* o : Ui::drawOrder()) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "a2", "b", "bare1"}));
}

TEST(Ui, TogglesAndSlidersKeepTheirValuesInRange) {
    EngineHarness h;
    GameObject& o = h.engine().create("Sound");
    auto& t = o.addComponent<qel::Toggle>(true);
    std::vector<bool> seen;
    t.onValueChanged.add([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(Ui::tap("Sound"));
    h.frame();
    // The tap already turned the toggle off, so this sets the value it has and must not add a
    // second entry.
    t.setIsOn(false);  // no change, no event
    EXPECT_EQ(seen, (std::vector<bool>{false}));

    // The arguments are the two bounds and the start value: 20 is outside the range 0 to 10 and is
    // clamped to 10.
    auto& s = h.engine().create("s").addComponent<qel::Slider>(10.0f, 0.0f, 20.0f);  // reversed bounds
    EXPECT_FLOAT_EQ(s.value(), 10.0f);
    int events = 0;
    s.onValueChanged.add([&](float) { ++events; });
    s.wholeNumbers = true;
    // With whole numbers on, 3.4 is stored as 3 and raises the single event. Setting 3.0 then
    // changes nothing, and NaN is ignored, so the value stays 3.
    s.setValue(3.4f);
    s.setValue(3.0f);
    s.setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
    EXPECT_EQ(events, 1);
    // Equal bounds leave a range of zero width, where a plain division would be 0 / 0; the
    // normalized value is defined as 0 instead.
    auto& flat = h.engine().create("flat").addComponent<qel::Slider>(5.0f, 5.0f, 5.0f);
    EXPECT_FLOAT_EQ(flat.normalizedValue(), 0.0f);
}
