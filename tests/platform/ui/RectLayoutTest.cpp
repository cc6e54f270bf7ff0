#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Screen.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/ExpectRect.h"

using qel::Anchor;
using qel::Rect;
using qel::RectLayout;
using qeltest::EngineHarness;
using qeltest::expectRect;

// At the reference size a placed rectangle is where it was put; on a wider screen of the same height
// (scale sqrt(1.5) = ~1.2247) each widget keeps its offset from its own anchor.
TEST(RectLayout, AnchorsKeepTheirOffsetsAtTwoScreenSizes) {
    EngineHarness h;
    const Rect placed{100, 50, 200, 80};
    struct Case {
        Anchor anchor;
        Rect at2560x720;  // the largest scale at which 1280 x 720 fits: min(2, 1) = 1
    };
    const float s = 1;
    const Case cases[] = {
        {Anchor::TopLeft, {100 * s, 50 * s, 200 * s, 80 * s}},
        {Anchor::BottomRight, {2560 - (1280 - 100) * s, 720 - (720 - 50) * s, 200 * s, 80 * s}},
        {Anchor::Center, {1280 + (100 + 100 - 640) * s - 100 * s, 360 + (50 + 40 - 360) * s - 40 * s, 200 * s, 80 * s}},
        {Anchor::Top, {1280 + (200 - 640) * s - 100 * s, 50 * s, 200 * s, 80 * s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        auto& l = h.engine().create("w").addComponent<RectLayout>();
        l.place(c.anchor, placed);
        expectRect(l.referenceRect(), placed);
        expectRect(l.screenRect({1280, 720}), placed);
        expectRect(l.screenRect({2560, 720}), c.at2560x720);
    }
}

TEST(RectLayout, UniformScaleAndStretchWithMargins) {
    EngineHarness h;
    auto& panel = h.engine().create("panel");
    panel.addComponent<RectLayout>().stretch(10, 20, 30, 40);
    expectRect(panel.getComponent<RectLayout>()->referenceRect(), {10, 20, 1280 - 40, 720 - 60});
    // Twice the reference in both directions: everything doubles.
    expectRect(panel.getComponent<RectLayout>()->screenRect({2560, 1440}), {20, 40, 2 * (1280 - 40), 2 * (720 - 60)});
    // Stretch via place() is the same thing given as a rectangle.
    auto& other = h.engine().create("other").addComponent<RectLayout>();
    other.place(Anchor::Stretch, {10, 20, 1240, 660});
    expectRect(other.screenRect({2000, 900}), panel.getComponent<RectLayout>()->screenRect({2000, 900}));
}

TEST(RectLayout, ChildrenFollowTheirParentsRectangle) {
    EngineHarness h;
    auto& panel = h.engine().create("panel");
    panel.addComponent<RectLayout>().place(Anchor::BottomRight, {880, 420, 400, 300});
    // A child placed at the bottom-right of its panel, in the panel's own coordinates.
    auto& child = h.engine().create("close", &panel.transform());
    child.addComponent<RectLayout>().place(Anchor::BottomRight, {350, 250, 50, 50});
    expectRect(child.getComponent<RectLayout>()->referenceRect(), {1230, 670, 50, 50});
    // A grandchild under an object without a layout still follows the nearest laid-out ancestor.
    auto& group = h.engine().create("group", &child.transform());
    auto& dot = h.engine().create("dot", &group.transform());
    dot.addComponent<RectLayout>().stretch();
    expectRect(dot.getComponent<RectLayout>()->screenRect({2560, 1440}), {2460, 1340, 100, 100});

    // Each of forty nested layouts a unit inside its parent, deeper than the ancestors a layout keeps
    // at hand for one walk up.
    qel::Transform* parent = nullptr;
    for (int depth = 1; depth <= 40; ++depth) {
        auto& level = h.engine().create("level", parent);
        auto& layout = level.addComponent<RectLayout>().stretch(1, 1, 1, 1);
        const float d = static_cast<float>(depth);
        SCOPED_TRACE(depth);
        expectRect(layout.referenceRect(), {d, d, 1280 - 2 * d, 720 - 2 * d});
        parent = &level.transform();
    }
}

TEST(RectLayout, ScreenRectFollowsTheScreenAndBadSizesAreClamped) {
    EngineHarness h;
    auto& l = h.engine().create("w").addComponent<RectLayout>();
    l.place(Anchor::TopRight, {1180, 0, 100, 100});
    EXPECT_EQ(qel::Screen::width(), 1280);
    expectRect(l.screenRect(), {1180, 0, 100, 100});
    qel::Screen::setSize(0, -5);
    EXPECT_EQ(qel::Screen::width(), 1);
    EXPECT_EQ(qel::Screen::height(), 1);
    EXPECT_FLOAT_EQ(RectLayout::scaleFactor({0, 720}), 1.0f);
    h.engine().newRun();
    EXPECT_EQ(qel::Screen::height(), 720);
}

// A scaled widget shrinks about its pivot, its children with it (their sizes and offsets too); a
// grandchild placed in a scaled parent keeps its place relative to that parent.
TEST(RectLayout, TransformScaleShrinksTheWidgetAboutItsPivotWithItsChildren) {
    EngineHarness h;
    auto& panel = h.engine().create("Panel");
    panel.addComponent<RectLayout>().stretch();
    auto& corner = h.engine().create("Corner", &panel.transform());
    corner.addComponent<RectLayout>().place(Anchor::TopLeft, {0, 0, 100, 50});
    auto& inner = h.engine().create("Inner", &corner.transform());
    inner.addComponent<RectLayout>().place(Anchor::BottomRight, {60, 30, 40, 20});

    panel.transform().setLocalScale({0.8f, 0.8f, 0.8f});
    expectRect(panel.getComponent<RectLayout>()->screenRect({1280, 720}), {128, 72, 1024, 576});
    expectRect(corner.getComponent<RectLayout>()->screenRect({1280, 720}), {128, 72, 80, 40});
    expectRect(inner.getComponent<RectLayout>()->screenRect({1280, 720}), {128 + 48, 72 + 24, 32, 16});
    // At twice the reference size everything doubles.
    expectRect(corner.getComponent<RectLayout>()->screenRect({2560, 1440}), {256, 144, 160, 80});

    // A widget's own scale about a pivot that is not its centre; a zero scale draws nothing.
    corner.transform().setLocalScale({0.5f, 2, 1});
    expectRect(corner.getComponent<RectLayout>()->screenRect({1280, 720}), {128, 72, 40, 80});
    panel.transform().setLocalScale({0, 0, 0});
    EXPECT_EQ(inner.getComponent<RectLayout>()->screenRect({1280, 720}).width, 0);
}
