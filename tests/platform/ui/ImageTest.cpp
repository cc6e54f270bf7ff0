/*
 * Checks the geometry an image computes for drawing: where it lands on the screen and which part
 * of its sprite it shows. A fill cuts both rectangles by the same fraction from the same side,
 * with y growing downwards in each. Preserving the aspect changes the destination only by fitting
 * and centring it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineHarness.h"

using qel::Image;
using qel::Rect;

namespace {

// Makes the image on an object of the global engine, so callers set up a harness first. The sprite
// covers its whole w by h texture.
Image& imageWithSprite(int w, int h) {
    auto tex = std::make_shared<qel::Texture>(w, h);
    auto& img = qel::engine().create("img").addComponent<Image>();
    img.sprite = qel::Sprite::create(tex, {0.5f, 0.5f}, 128);
    return img;
}

}  // namespace

TEST(Image, FillCutsTheRectangleAndTheSpriteAlike) {
    qeltest::EngineHarness h;
    Image& img = imageWithSprite(200, 100);
    img.type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        Image::FillOrigin origin;
        float amount;
        Rect dest;
        qel::Sprite::Rect source;
    };
    // The area is 400 by 40 at (10, 20), the sprite 200 by 100. A quarter from the right is 100
    // wide and starts at 10 + 400 - 100 = 310; in the sprite it is 50 wide from 200 - 50 = 150.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::FillOrigin::Left, 0.25f, {10, 20, 100, 40}, {0, 0, 50, 100}},
        {Image::FillMethod::Horizontal, Image::FillOrigin::Right, 0.25f, {310, 20, 100, 40}, {150, 0, 50, 100}},
        {Image::FillMethod::Vertical, Image::FillOrigin::Bottom, 0.5f, {10, 40, 400, 20}, {0, 50, 200, 50}},
        {Image::FillMethod::Vertical, Image::FillOrigin::Top, 0.5f, {10, 20, 400, 20}, {0, 0, 200, 50}},
        // Out-of-range amounts are clamped, NaN draws nothing.
        {Image::FillMethod::Horizontal, Image::FillOrigin::Left, 7.0f, {10, 20, 400, 40}, {0, 0, 200, 100}},
        {Image::FillMethod::Horizontal, Image::FillOrigin::Left, -1.0f, {10, 20, 0, 40}, {0, 0, 0, 100}},
        {Image::FillMethod::Horizontal, Image::FillOrigin::Left, std::nanf(""), {10, 20, 0, 40}, {0, 0, 0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillAmount = c.amount;
        const Image::Quad q = img.geometry({10, 20, 400, 40});
        // Exact comparison works because quarters and halves have no rounding error in a float.
        EXPECT_EQ(q.dest, c.dest);
        EXPECT_EQ(q.source, c.source);
    }
}

TEST(Image, PreserveAspectCentresTheSprite) {
    qeltest::EngineHarness h;
    Image& img = imageWithSprite(100, 100);
    img.preserveAspect = true;
    // The smaller of 400/100 and 200/100 sets the scale, 2, giving 200 by 200; the spare 200
    // pixels of width are halved, so x is 100.
    EXPECT_EQ(img.geometry({0, 0, 400, 200}).dest, (Rect{100, 0, 200, 200}));
    EXPECT_EQ(img.geometry({0, 0, 200, 400}).dest, (Rect{0, 100, 200, 200}));
    // Without a sprite there is no aspect to keep: the colour fills the rectangle.
    img.sprite.reset();
    EXPECT_EQ(img.geometry({0, 0, 400, 200}).dest, (Rect{0, 0, 400, 200}));
}
