/*
 * Paints the game's icons with PixelCanvas shapes and keeps each finished sprite for later calls.
 * Icons::sprite looks in a static array by kind and, on the first request, has draw paint the
 * texture and wraps it in a sprite. The wide range picture has its own function and canvas size;
 * the other kinds share a square canvas. Shapes painted later cover earlier ones, so the order of
 * the fill calls is part of each picture.
 */
#include "scenes/Icons.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/image/PixelCanvas.h"

namespace scenes {

namespace {

// The coordinates in draw are absolute pixels on this square, with its middle at 48, 48. Changing
// the side alone would not rescale the icons.
constexpr int kSide = 96;
using P = qel::Texture::Pixel;
using qel::Vec2;

// The range at dusk: sky, far hills, the meadow and three fruits on their stands.
std::shared_ptr<qel::Texture> range() {
    // A 16:9 canvas, painted from back to front. The hill and meadow polygons run down to the
    // bottom corners, so the sky shows only above their ridges.
    qel::PixelCanvas c(640, 360);
    c.verticalGradient({40, 70, 140, 255}, {250, 170, 110, 255});
    c.fillCircle({470, 150}, 46, {255, 230, 170, 255});
    c.fillPolygon(std::vector<Vec2>{{0, 230}, {120, 170}, {260, 210}, {400, 160}, {560, 205}, {640, 180}, {640, 360}, {0, 360}}, {70, 100, 110, 255});
    c.fillPolygon(std::vector<Vec2>{{0, 250}, {640, 240}, {640, 360}, {0, 360}}, {70, 130, 60, 255});
    // Applied before the fruits and the sight, which are therefore painted over the grain.
    c.grain(0.1f, 6, 3);
    const P fruits[3] = {{210, 30, 40, 255}, {250, 140, 20, 255}, {240, 215, 40, 255}};
    for (int k = 0; k < 3; ++k) {
        // The middle fruit stands 22 pixels higher: y is 230, 208, 230 for k 0, 1, 2, while x runs
        // 220, 320, 420. Each stand is 300 - y tall, so all three end on the same line.
        const float x = 220 + static_cast<float>(k) * 100, y = 230 - static_cast<float>(k % 2) * 22;
        c.fillRoundedRect({x - 3, y, 6, 300 - y}, 2, {110, 70, 35, 255});
        c.fillCircle({x, y - 14}, 16, fruits[k]);
        c.fillCircle({x - 5, y - 19}, 5, {255, 255, 255, 110});
    }
    // A sight over the middle fruit.
    c.fillRing({320, 194}, 40, 44, {255, 255, 255, 200});
    // The sight is centred on the middle fruit at 320, 208 - 14 = 194, so moving the fruits means
    // moving these numbers too. Each bar runs from 18 to 54 pixels from the centre, crossing the
    // ring and leaving the fruit of radius 16 uncovered.
    c.fillRoundedRect({318, 140, 4, 36}, 1, {255, 255, 255, 200});
    c.fillRoundedRect({318, 212, 4, 36}, 1, {255, 255, 255, 200});
    c.fillRoundedRect({266, 192, 36, 4}, 1, {255, 255, 255, 200});
    c.fillRoundedRect({338, 192, 36, 4}, 1, {255, 255, 255, 200});
    return c.take();
}

std::shared_ptr<qel::Texture> draw(Icons::Kind kind) {
    // Leaves before the square canvas is made; the Range case in the switch below is there only to
    // name every kind.
    if (kind == Icons::Kind::Range) return range();
    qel::PixelCanvas c(kSide, kSide);
    const Vec2 mid{48, 48};
    switch (kind) {
        case Icons::Kind::StarOn:
            // The larger dark star shows as a rim around the smaller one. StarOff uses the same
            // two outlines, so swapping the icons changes colour but not size.
            c.fillPolygon(qel::PixelCanvas::star({48, 52}, 46, 19), {150, 90, 0, 255});
            c.fillPolygon(qel::PixelCanvas::star({48, 52}, 40, 16), {255, 196, 40, 255});
            c.fillPolygon(qel::PixelCanvas::star({44, 46}, 18, 7), {255, 236, 150, 200});
            break;
        case Icons::Kind::StarOff:
            c.fillPolygon(qel::PixelCanvas::star({48, 52}, 46, 19), {40, 44, 56, 220});
            c.fillPolygon(qel::PixelCanvas::star({48, 52}, 40, 16), {90, 96, 112, 220});
            break;
        case Icons::Kind::Lock:
            // The shackle is a full ring; the body painted next covers it from y 40 down and
            // leaves only the arch.
            c.fillRing({48, 38}, 16, 26, {210, 214, 224, 255});
            c.fillRoundedRect({18, 40, 60, 48}, 9, {230, 180, 50, 255});
            c.fillCircle({48, 60}, 7, {70, 50, 10, 255});
            c.fillRoundedRect({45, 60, 6, 16}, 3, {70, 50, 10, 255});
            break;
        case Icons::Kind::Clock:
            c.fillCircle(mid, 44, {240, 240, 245, 255});
            c.fillCircle(mid, 36, {40, 60, 90, 255});
            c.fillRoundedRect({45, 20, 6, 32}, 3, {255, 255, 255, 255});
            c.fillPolygon(std::array<Vec2, 4>{Vec2{46, 45}, Vec2{50, 45}, Vec2{70, 62}, Vec2{66, 66}}, {255, 200, 60, 255});
            break;
        case Icons::Kind::Target:
            // Discs go from largest to smallest, each leaving a band of the one before; in the
            // reverse order the big red disc would hide the rest.
            c.fillCircle(mid, 44, {230, 40, 40, 255});
            c.fillCircle(mid, 34, {255, 255, 255, 255});
            c.fillCircle(mid, 24, {230, 40, 40, 255});
            c.fillCircle(mid, 13, {255, 255, 255, 255});
            c.fillCircle(mid, 6, {230, 40, 40, 255});
            break;
        case Icons::Kind::Bullet:
            c.fillRoundedRect({34, 40, 28, 50}, 4, {200, 140, 40, 255});
            c.fillPolygon(std::array<Vec2, 5>{Vec2{34, 42}, Vec2{34, 26}, Vec2{48, 4}, Vec2{62, 26}, Vec2{62, 42}}, {190, 190, 200, 255});
            c.fillRoundedRect({30, 82, 36, 10}, 3, {150, 100, 30, 255});
            break;
        case Icons::Kind::Score:
            c.fillPolygon(std::array<Vec2, 4>{Vec2{20, 12}, Vec2{76, 12}, Vec2{68, 52}, Vec2{28, 52}}, {255, 196, 40, 255});
            c.fillRing({18, 26}, 8, 14, {255, 196, 40, 255});
            c.fillRing({78, 26}, 8, 14, {255, 196, 40, 255});
            c.fillRoundedRect({42, 50, 12, 22}, 2, {220, 160, 30, 255});
            c.fillRoundedRect({26, 72, 44, 14}, 4, {160, 100, 20, 255});
            break;
        case Icons::Kind::Coin:
            c.fillCircle(mid, 44, {170, 110, 10, 255});
            c.fillCircle(mid, 38, {255, 200, 50, 255});
            c.fillRing(mid, 28, 32, {220, 160, 30, 255});
            c.fillRoundedRect({42, 26, 12, 44}, 4, {220, 160, 30, 255});
            break;
        case Icons::Kind::SoundOn:
        // Both states share the speaker, then add either sound waves or a cross. The braces are
        // needed because ink is initialised inside the switch, and later case labels may not jump
        // past it in the same scope.
        case Icons::Kind::SoundOff: {
            const P ink{255, 255, 255, 255};
            c.fillRoundedRect({10, 34, 22, 28}, 3, ink);
            c.fillPolygon(std::array<Vec2, 4>{Vec2{28, 36}, Vec2{54, 14}, Vec2{54, 82}, Vec2{28, 60}}, ink);
            if (kind == Icons::Kind::SoundOn) {
                // The angles are radians: each wave spans 1.8, about 103 degrees.
                c.fillRing({56, 48}, 12, 18, ink, -0.9f, 0.9f);
                c.fillRing({56, 48}, 25, 31, ink, -0.9f, 0.9f);
            } else {
                c.fillPolygon(std::array<Vec2, 4>{Vec2{60, 30}, Vec2{66, 24}, Vec2{90, 66}, Vec2{84, 72}}, {240, 70, 60, 255});
                c.fillPolygon(std::array<Vec2, 4>{Vec2{84, 24}, Vec2{90, 30}, Vec2{66, 72}, Vec2{60, 66}}, {240, 70, 60, 255});
            }
            break;
        }
        case Icons::Kind::Stick:
            // The move stick's base: a ring with its four directions marked.
            c.fillCircle(mid, 46, {255, 255, 255, 40});
            c.fillRing(mid, 40, 46, {255, 255, 255, 120});
            for (const auto& [x, y] : {std::pair{48.0f, 10.0f}, {86.0f, 48.0f}, {48.0f, 86.0f}, {10.0f, 48.0f}}) c.fillCircle({x, y}, 3, {255, 255, 255, 160});
            break;
        case Icons::Kind::Crosshair:
            c.fillRing(mid, 26, 32, {255, 255, 255, 230});
            // Each arm stops 12 pixels short of the centre, leaving a gap around the dot of radius
            // 5.
            c.fillRoundedRect({45, 6, 6, 30}, 2, {255, 255, 255, 230});
            c.fillRoundedRect({45, 60, 6, 30}, 2, {255, 255, 255, 230});
            c.fillRoundedRect({6, 45, 30, 6}, 2, {255, 255, 255, 230});
            c.fillRoundedRect({60, 45, 30, 6}, 2, {255, 255, 255, 230});
            c.fillCircle(mid, 5, {255, 80, 60, 255});
            break;
        case Icons::Kind::Emblem:
            // A marksman's badge: a gold wreath ring with a sight in it; its notches show it turning.
            c.fillCircle(mid, 46, {150, 100, 20, 255});
            c.fillCircle(mid, 40, {240, 190, 60, 255});
            for (int k = 0; k < 12; ++k) {
                // Twelve beads 30 degrees apart at radius 43, midway between the gold disc's edge
                // at 40 and the dark one's at 46. For k = 3 the angle is a quarter turn and the
                // bead lies at about 48, 91.
                const float a = static_cast<float>(k) * 3.14159265f / 6;
                c.fillCircle({48 + 43 * std::cos(a), 48 + 43 * std::sin(a)}, 4, {255, 220, 110, 255});
            }
            c.fillRing(mid, 18, 24, {110, 60, 10, 255});
            c.fillRoundedRect({45, 14, 6, 68}, 2, {110, 60, 10, 255});
            c.fillRoundedRect({14, 45, 68, 6}, 2, {110, 60, 10, 255});
            c.fillCircle(mid, 6, {200, 30, 30, 255});
            break;
        case Icons::Kind::Planet:
            // The ring is drawn as two arcs of different opacity. Its inner radius of 38 leaves 8
            // pixels between it and the planet's disc.
            c.fillRing(mid, 38, 46, {200, 220, 255, 150}, -0.2f, 3.35f);
            c.fillCircle(mid, 30, {60, 120, 220, 255});
            c.fillCircle({40, 40}, 14, {120, 180, 255, 160});
            c.fillCircle({58, 60}, 8, {40, 150, 90, 230});
            c.fillCircle({36, 58}, 5, {40, 150, 90, 230});
            c.fillRing(mid, 38, 46, {200, 220, 255, 200}, 3.4f, 6.3f);
            break;
        case Icons::Kind::Range:
            break;
        case Icons::Kind::Spinner:
            c.fillRing(mid, 34, 44, {255, 255, 255, 60});
            // A bright arc of 1.94 radians, about 111 degrees, over a faint full ring; the uneven
            // brightness is what makes a rotation visible.
            c.fillRing(mid, 34, 44, {255, 255, 255, 230}, -3.14f, -1.2f);
            break;
    }
    return c.take();
}

}  // namespace

// The returned reference points into the static array and stays valid for later calls. The array
// has one slot for each of the 16 kinds, indexed by enum value, so a new kind needs a larger array
// as well as a case in draw. Slots are filled without a lock, so calls belong on one thread.
const std::optional<qel::Sprite>& Icons::sprite(Kind kind) {
    static std::array<std::optional<qel::Sprite>, 16> made;
    auto& s = made[static_cast<std::size_t>(kind)];
    if (!s) s = qel::Sprite::create(draw(kind), {0.5f, 0.5f}, 100);
    return s;
}

}  // namespace scenes
