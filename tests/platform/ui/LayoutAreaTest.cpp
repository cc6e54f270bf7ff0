// The layout's area at each window shape with banners on screen: the bands they take, the portrait
// letterbox, the one scale, and backdrops drawn out to the window's edges.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/LayoutArea.h"
#include "platform/ui/RectLayout.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/ExpectRect.h"

using qel::LayoutArea;
using qel::Rect;
using Place = qel::LayoutArea::Place;

using qeltest::expectRect;

TEST(LayoutArea, BannersTakeTheCheapestBandAndPortraitIsLetterboxed) {
    qeltest::EngineHarness h;
    struct Case {
        const char* what;
        qel::Vec2 screen;
        std::vector<LayoutArea::Obstacle> obstacles;
        Rect root;
        float scale;
    };
    const Case cases[] = {
        {"nothing", {1280, 720}, {}, {0, 0, 1280, 720}, 1},
        {"16:9 larger", {1920, 1080}, {}, {0, 0, 1920, 1080}, 1.5f},
        // A banner 100 units high at the bottom: the band under it, the layout 620 / 720 of its size.
        {"standard banner", {1280, 720}, {{Place::Bottom, {640, 100}}}, {0, 0, 1280, 620}, 620.0f / 720},
        {"smart banner at the top", {1920, 1080}, {{Place::Top, {0, 100}}}, {0, 150, 1920, 930}, 930.0f / 720},
        // A medium rectangle in a corner: a side costs less than the top; what is left is narrower than
        // 4:3, so the layout is letterboxed in it.
        {"big banner right", {1280, 720}, {{Place::TopRight, {600, 500}}}, {0, 105, 680, 510}, 680.0f / 1280},
        {"big banner left", {1280, 720}, {{Place::TopLeft, {600, 500}}}, {600, 105, 680, 510}, 680.0f / 1280},
        {"two banners", {1280, 720}, {{Place::Top, {640, 100}}, {Place::Bottom, {0, 100}}}, {0, 100, 1280, 520}, 520.0f / 720},
        // Strips inside the screen: the band reaches over the gap to the nearer edge.
        {"banner at a height", {1280, 720}, {{Place::At, {640, 100}, 0.1f}}, {0, 172, 1280, 548}, 548.0f / 720},
        {"short", {1280, 400}, {}, {0, 0, 1280, 400}, 400.0f / 720},
        {"4:3", {1024, 768}, {}, {0, 0, 1024, 768}, 0.8f},
        // Portrait: a 4:3 band across the middle; the banner at the bottom lies in the bar below it.
        {"portrait", {720, 1280}, {}, {0, 370, 720, 540}, 0.5625f},
        {"portrait with a banner", {720, 1280}, {{Place::Bottom, {640, 100}}}, {0, (1280 - 56.25f - 540) / 2, 720, 540}, 0.5625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutArea::setObstacles(c.obstacles);
        expectRect(LayoutArea::root(c.screen), c.root);
        EXPECT_NEAR(LayoutArea::scale(c.screen), c.scale, 1e-4);
        // Whatever the shape, the reference layout fits the root.
        EXPECT_LE(1280 * LayoutArea::scale(c.screen), LayoutArea::root(c.screen).width + 1e-3);
        EXPECT_LE(720 * LayoutArea::scale(c.screen), LayoutArea::root(c.screen).height + 1e-3);
    }
    LayoutArea::setObstacles({});
}

TEST(LayoutArea, BannersFollowTheScreenNotTheSafeArea) {
    qeltest::EngineHarness h;
    // A standard banner is 640 x 100 units of the whole screen, centred at its edge; a smart banner spans it.
    expectRect(LayoutArea::obstacleRect({Place::Bottom, {640, 100}}, {1920, 1080}), {480, 930, 960, 150});
    expectRect(LayoutArea::obstacleRect({Place::Top, {0, 100}}, {720, 1280}), {0, 0, 720, 56.25f});
    expectRect(LayoutArea::obstacleRect({Place::TopRight, {600, 500}}, {1280, 400}), {1280 - 333.333f, 0, 333.333f, 277.778f});
}

TEST(LayoutArea, ABackdropFillsTheWindowWhereItMeetsTheAreasEdges) {
    qeltest::EngineHarness h;
    auto& canvas = h.engine().create("Canvas");
    canvas.addComponent<qel::RectLayout>().stretch();
    auto& backdrop = h.engine().create("Backdrop", &canvas.transform());
    auto& b = backdrop.addComponent<qel::RectLayout>();
    b.stretch().bleed = true;
    auto& child = h.engine().create("Child", &backdrop.transform());
    child.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, {0, 0, 100, 100});
    auto& box = h.engine().create("Box", &canvas.transform());
    auto& boxLayout = box.addComponent<qel::RectLayout>();
    boxLayout.place(qel::Anchor::TopLeft, {0, 0, 100, 100});
    boxLayout.bleed = true;

    LayoutArea::setObstacles({{Place::Bottom, {0, 100}}});
    expectRect(b.screenRect({1280, 720}), {0, 0, 1280, 620});
    expectRect(b.paintRect({1280, 720}), {0, 0, 1280, 720});
    // Its children keep to the laid-out area; a widget meets only the edges it touches.
    expectRect(child.getComponent<qel::RectLayout>()->paintRect({720, 1280}), {0, (1280 - 56.25f - 540) / 2, 56.25f, 56.25f});
    const Rect portrait = boxLayout.paintRect({720, 1280});
    expectRect(portrait, {0, 0, 56.25f, (1280 - 56.25f - 540) / 2 + 56.25f});
    LayoutArea::setObstacles({});
}
