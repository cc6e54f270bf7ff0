/*
 * Draws shapes and noise on small canvases and samples single pixels of the texture that take()
 * returns. Sample points are chosen from the geometry, so each is clearly inside, clearly outside
 * or on an edge. Blending and grain are checked through numeric bounds, which leave room for
 * rounding.
 */
#include <gtest/gtest.h>

#include "platform/image/PixelCanvas.h"

using qel::PixelCanvas;

TEST(PixelCanvas, ShapesCoverTheirInsideWithSmoothEdges) {
    PixelCanvas c(40, 40);
    c.fillCircle({20, 20}, 10, {255, 0, 0, 255});
    const auto circle = c.take();
    EXPECT_EQ(circle->getPixel(20, 20), (qel::Texture::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(circle->getPixel(20, 5).a, 0) << "outside";
    // A pixel the edge crosses is partly covered: neither clear nor opaque.
    const int edge = circle->getPixel(27, 26).a;
    EXPECT_GT(edge, 20);
    EXPECT_LT(edge, 235);

    PixelCanvas r(20, 20);
    // With radius 6 on a 12-wide box the shape is a circle around (6, 6); pixel (0, 0) lies wholly
    // outside it.
    r.fillRoundedRect({0, 0, 12, 12}, 6, {0, 0, 255, 255});
    const auto box = r.take();
    EXPECT_EQ(box->getPixel(0, 0).a, 0) << "a rounded corner";
    EXPECT_EQ(box->getPixel(6, 6), (qel::Texture::Pixel{0, 0, 255, 255}));

    PixelCanvas s(40, 40);
    s.fillPolygon(PixelCanvas::star({20, 20}, 16, 6), {0, 255, 0, 255});
    const auto star = s.take();
    EXPECT_EQ(star->getPixel(20, 20).g, 255);
    EXPECT_EQ(star->getPixel(19, 8).a, 255) << "the top point";
    // About 13.5 from the centre: within the outer radius of 16, so only the notch leaves it
    // clear.
    EXPECT_EQ(star->getPixel(11, 9).a, 0) << "between two points";

    // Drawn over: a half-covering colour over an opaque one keeps the pixel opaque and mixes them.
    PixelCanvas o(4, 4);
    o.fillRoundedRect({0, 0, 4, 4}, 0, {255, 0, 0, 255});
    o.fillRoundedRect({0, 0, 4, 4}, 0, {0, 0, 255, 128});
    const auto over = o.take();
    EXPECT_EQ(over->getPixel(1, 1).a, 255);
    // 255 * 128 / 255 gives 128 blue, and the remaining 127 / 255 of the red stays.
    EXPECT_NEAR(over->getPixel(1, 1).b, 128, 2);
    EXPECT_NEAR(over->getPixel(1, 1).r, 127, 2);
}

TEST(PixelCanvas, GrainIsDeterministicAndBounded) {
    auto grained = [](unsigned seed) {
        PixelCanvas c(16, 16);
        // Equal ends make a flat grey of 100, so any variation comes from the grain.
        c.verticalGradient({100, 100, 100, 255}, {100, 100, 100, 255});
        c.grain(0.2f, 4, seed);
        return c.take();
    };
    const auto a = grained(1), b = grained(1), other = grained(2);
    EXPECT_EQ(a->pixels().size(), b->pixels().size());
    EXPECT_TRUE(std::equal(a->pixels().begin(), a->pixels().end(), b->pixels().begin()));
    EXPECT_FALSE(std::equal(a->pixels().begin(), a->pixels().end(), other->pixels().begin()));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // 100 plus or minus the 0.2 strength is 80 to 120.
            EXPECT_GE(a->getPixel(x, y).r, 80);
            EXPECT_LE(a->getPixel(x, y).r, 120);
        }
}
