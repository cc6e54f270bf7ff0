/*
 * Checks how a sprite is made from a texture, a rectangle, a relative pivot and a scale in pixels
 * per unit. Creation returns an empty optional for unusable input, so callers must test the result
 * before using it. A created sprite shares ownership of its texture.
 */
#include "platform/image/Sprite.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using qel::Sprite;
using qel::Texture;

TEST(SpriteTest, WholeTextureWithCentrePivot) {
    auto tex = std::make_shared<Texture>(256, 64);
    // The pivot is a fraction of the rectangle, so 0.5 of 256x64 is pixel (128, 32). The size is
    // pixels divided by scale: 256/128 = 2 and 64/128 = 0.5.
    const auto sprite = Sprite::create(tex, {0.5f, 0.5f}, 128);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect(), (Sprite::Rect{0, 0, 256, 64}));
    EXPECT_EQ(sprite->pivotPixels(), (Sprite::Point{128, 32}));
    EXPECT_EQ(sprite->size(), (Sprite::Point{2.0f, 0.5f}));
    EXPECT_EQ(sprite->texture().get(), tex.get());
}

TEST(SpriteTest, KeepsItsTextureAlive) {
    auto tex = std::make_shared<Texture>(4, 4);
    tex->setPixel(1, 2, {9, 8, 7, 6});
    auto sprite = Sprite::create(tex, {0.5f, 0.5f}, 100);
    tex.reset();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture()->getPixel(1, 2), (Texture::Pixel{9, 8, 7, 6}));
}

TEST(SpriteTest, RefusesRectanglesOutsideTheTextureAndBadScales) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto tex = std::make_shared<Texture>(10, 8);
    // The rectangle may touch the edge, as 2+8 = 10 and 3+5 = 8 do, but not cross it, as 7+2 = 9
    // does in a height of 8.
    const struct {
        Sprite::Rect rect;
        float ppu;
        bool ok;
    } cases[] = {
        {{0, 0, 10, 8}, 100, true},    {{2, 3, 8, 5}, 1, true},     {{2, 3, 8.5f, 5}, 1, false},
        {{-1, 0, 4, 4}, 100, false},   {{0, 0, 0, 4}, 100, false},  {{0, 0, 4, -1}, 100, false},
        {{nan, 0, 4, 4}, 100, false},  {{0, 0, 4, 4}, 0, false},    {{0, 0, 4, 4}, -5, false},
        {{0, 0, 4, 4}, nan, false},    {{0, 7, 10, 2}, 100, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sprite::create(tex, c.rect, {0.5f, 0.5f}, c.ppu).has_value(), c.ok)
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height << " ppu " << c.ppu;
    EXPECT_FALSE(Sprite::create(nullptr, {0.5f, 0.5f}, 100));
    EXPECT_FALSE(Sprite::create(std::make_shared<Texture>(), {0.5f, 0.5f}, 100));
}

}  // namespace
