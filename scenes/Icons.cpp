#include "scenes/Icons.h"

#include <array>
#include <cmath>

#include "platform/image/PixelCanvas.h"

namespace scenes {

namespace {

constexpr int kSide = 96;
using P = qel::Texture::Pixel;
using qel::Vec2;

std::shared_ptr<qel::Texture> draw(Icons::Kind kind) {
    qel::PixelCanvas c(kSide, kSide);
    const Vec2 mid{48, 48};
    switch (kind) {
        case Icons::Kind::StarOn:
            c.fillPolygon(qel::PixelCanvas::star({48, 52}, 46, 19), {150, 90, 0, 255});
            c.fillPolygon(qel::PixelCanvas::star({48, 52}, 40, 16), {255, 196, 40, 255});
            c.fillPolygon(qel::PixelCanvas::star({44, 46}, 18, 7), {255, 236, 150, 200});
            break;
        case Icons::Kind::StarOff:
            c.fillPolygon(qel::PixelCanvas::star({48, 52}, 46, 19), {40, 44, 56, 220});
            c.fillPolygon(qel::PixelCanvas::star({48, 52}, 40, 16), {90, 96, 112, 220});
            break;
        case Icons::Kind::Lock:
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
        case Icons::Kind::SoundOff: {
            const P ink{255, 255, 255, 255};
            c.fillRoundedRect({10, 34, 22, 28}, 3, ink);
            c.fillPolygon(std::array<Vec2, 4>{Vec2{28, 36}, Vec2{54, 14}, Vec2{54, 82}, Vec2{28, 60}}, ink);
            if (kind == Icons::Kind::SoundOn) {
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
            c.fillRoundedRect({45, 6, 6, 30}, 2, {255, 255, 255, 230});
            c.fillRoundedRect({45, 60, 6, 30}, 2, {255, 255, 255, 230});
            c.fillRoundedRect({6, 45, 30, 6}, 2, {255, 255, 255, 230});
            c.fillRoundedRect({60, 45, 30, 6}, 2, {255, 255, 255, 230});
            c.fillCircle(mid, 5, {255, 80, 60, 255});
            break;
    }
    return c.take();
}

}  // namespace

const std::optional<qel::Sprite>& Icons::sprite(Kind kind) {
    static std::array<std::optional<qel::Sprite>, 12> made;
    auto& s = made[static_cast<std::size_t>(kind)];
    if (!s) s = qel::Sprite::create(draw(kind), {0.5f, 0.5f}, 100);
    return s;
}

}  // namespace scenes
