/*
 * Draws shapes by testing sample points and mixing a colour into a texture. The fills hand cover a
 * bounding box and an inside test; cover turns the hits into coverage, and blend lays the colour
 * over each pixel. The gradient and the grain bypass both and write pixels directly. All of them
 * change the one texture the canvas holds until take gives it away.
 */
#include "platform/image/PixelCanvas.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

constexpr int kSamples = 4;  // per axis

// Clamps before narrowing, since a plain cast would wrap 256 to 0.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Gives the same value from 0 to 1 for the same cell corner and seed. The arithmetic is unsigned
// so that overflow wraps.
float hash01(int x, int y, unsigned seed) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

}  // namespace

PixelCanvas::PixelCanvas(int width, int height) : texture_(std::make_shared<Texture>(width, height)) {}

// Source-over with straight alpha: colours are weighted by alpha, then divided by the resulting
// alpha. White at coverage 0.5 on a transparent pixel stays 255 with alpha 128 instead of turning
// grey. x and y must lie inside the texture, which cover's clipping ensures.
void PixelCanvas::blend(int x, int y, Pixel c, float coverage) {
    if (coverage <= 0) return;
    const float a = static_cast<float>(c.a) / 255.0f * coverage;
    const Pixel d = texture_->getPixel(x, y);
    const float da = static_cast<float>(d.a) / 255.0f;
    const float out = a + da * (1 - a);
    if (out <= 0) return;
    auto mix = [&](std::uint8_t s, std::uint8_t t) {
        return toByte((static_cast<float>(s) * a + static_cast<float>(t) * da * (1 - a)) / out);
    };
    texture_->setPixel(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), toByte(out * 255)});
}

// Tests 16 points per pixel, at offsets 0.125, 0.375, 0.625 and 0.875 on each axis, so 8 hits give
// coverage 0.5. The box must enclose the shape, as nothing outside it is tested.
template <class Inside>
void PixelCanvas::cover(Rect b, Pixel color, Inside inside) {
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x))), y0 = std::max(0, static_cast<int>(std::floor(b.y)));
    const int x1 = std::min(width(), static_cast<int>(std::ceil(b.x + b.width)));
    const int y1 = std::min(height(), static_cast<int>(std::ceil(b.y + b.height)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Vec2 p{static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                                 static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples};
                    hits += inside(p) ? 1 : 0;
                }
            }
            blend(x, y, color, static_cast<float>(hits) / (kSamples * kSamples));
        }
    }
}

void PixelCanvas::fillPolygon(std::span<const Vec2> pts, Pixel color) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (const Vec2& p : pts) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    cover({x0, y0, x1 - x0, y1 - y0}, color, [pts](Vec2 p) {
        bool in = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 a = pts[i], b = pts[j];
            // Each edge crossed to the right of p flips the answer. A level edge fails the first
            // comparison, so the division never meets a zero height.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    });
}

void PixelCanvas::fillCircle(Vec2 c, float r, Pixel color) { fillRing(c, -1, r, color); }

void PixelCanvas::fillRing(Vec2 c, float inner, float outer, Pixel color, float from, float to) {
    // An inner radius of 0 or less becomes -1, below any squared distance, so the centre is
    // filled; fillCircle relies on this.
    const float in2 = inner > 0 ? inner * inner : -1, out2 = outer * outer;
    // atan2 gives -pi to pi, so the default -4 to 4 skips the angle test. Angles are compared
    // without wrapping.
    const bool arc = from > -3.15f || to < 3.15f;
    cover({c.x - outer, c.y - outer, 2 * outer, 2 * outer}, color, [c, in2, out2, arc, from, to](Vec2 p) {
        const float d = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y);
        if (d > out2 || d < in2) return false;
        if (!arc) return true;
        const float a = std::atan2(p.y - c.y, p.x - c.x);
        return a >= from && a <= to;
    });
}

void PixelCanvas::fillRoundedRect(Rect r, float radius, Pixel color) {
    // Keeps the clamps below from getting a low bound above the high one: a 20 x 10 box asked for
    // radius 8 gets 5. At its corner, point (1, 1) is then measured from (5, 5): 32 exceeds 25, so
    // it is outside.
    radius = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    cover(r, color, [r, radius](Vec2 p) {
        if (p.x < r.x || p.y < r.y || p.x > r.x + r.width || p.y > r.y + r.height) return false;
        const float cx = std::clamp(p.x, r.x + radius, r.x + r.width - radius);
        const float cy = std::clamp(p.y, r.y + radius, r.y + r.height - radius);
        return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= radius * radius;
    });
}

void PixelCanvas::verticalGradient(Pixel top, Pixel bottom) {
    const int h = height();
    for (int y = 0; y < h; ++y) {
        const float t = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0;
        auto lerp = [t](std::uint8_t a, std::uint8_t b) { return toByte(a + (static_cast<float>(b) - a) * t); };
        const Pixel p{lerp(top.r, bottom.r), lerp(top.g, bottom.g), lerp(top.b, bottom.b), lerp(top.a, bottom.a)};
        for (int x = 0; x < width(); ++x) texture_->setPixel(x, y, p);
    }
}

void PixelCanvas::grain(float amount, float cell, unsigned seed) {
    cell = std::max(1.0f, cell);
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            // Value noise: the four cell corners' randoms, smoothly interpolated.
            const float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
            const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
            float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
            // Smoothstep flattens the slope at cell borders, which would otherwise show as
            // creases; 0.25 becomes about 0.16, while 0, 0.5 and 1 stay.
            tx = tx * tx * (3 - 2 * tx), ty = ty * ty * (3 - 2 * ty);
            const float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed), c = hash01(ix, iy + 1, seed),
                        d = hash01(ix + 1, iy + 1, seed);
            const float n = (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
            const float f = 1 + (n * 2 - 1) * amount;
            Pixel p = texture_->getPixel(x, y);
            p.r = toByte(p.r * f), p.g = toByte(p.g * f), p.b = toByte(p.b * f);
            texture_->setPixel(x, y, p);
        }
    }
}

std::vector<Vec2> PixelCanvas::star(Vec2 c, float outer, float inner) {
    std::vector<Vec2> out;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        // Starts straight up, as y grows downwards, and steps 36 degrees between outer and inner
        // points.
        const float a = -3.14159265f / 2 + static_cast<float>(i) * 3.14159265f / 5;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

std::shared_ptr<Texture> PixelCanvas::take() {
    auto t = std::move(texture_);
    // An empty texture rather than null, because width, height and the drawing methods use the
    // pointer unchecked.
    texture_ = std::make_shared<Texture>(0, 0);
    return t;
}

}  // namespace qel
