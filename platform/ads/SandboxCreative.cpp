#include "platform/ads/SandboxCreative.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace qel {

namespace {

// t in 0..1.
std::uint8_t mix(int a, int b, float t) { return static_cast<std::uint8_t>(static_cast<float>(a) + static_cast<float>(b - a) * t + 0.5f); }

void put(std::uint8_t* p, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
}

// The columns a disc of radius r centred at (cx, cy) covers on row y, clipped to [0, w).
std::pair<int, int> span(float cx, float cy, float r, int y, int w) {
    const float dy = static_cast<float>(y) + 0.5f - cy;
    if (dy * dy >= r * r) return {0, 0};
    const float half = std::sqrt(r * r - dy * dy);
    return {std::clamp(static_cast<int>(std::ceil(cx - half - 0.5f)), 0, w),
            std::clamp(static_cast<int>(std::floor(cx + half - 0.5f)) + 1, 0, w)};
}

// Row by row, each shape as a run of columns.
constexpr int kMediaWidth = 200, kMediaHeight = 180, kIconSize = 64, kMarkSize = 32;

void paintMedia(std::span<std::uint8_t> rgba) {
    constexpr int w = kMediaWidth, h = kMediaHeight;
    std::uint8_t* const pixels = rgba.data();
    // The hills' crest, a gentle wave across the picture.
    float crest[w];
    for (int x = 0; x < w; ++x) crest[x] = 120.0f + 12.0f * std::sin(static_cast<float>(x) * 0.045f);
    // The hills darken over the 60 rows under their crest.
    std::uint8_t shade[61][3];
    for (int k = 0; k <= 60; ++k) {
        const float d = static_cast<float>(k) / 60;
        shade[k][0] = mix(70, 30, d), shade[k][1] = mix(160, 100, d), shade[k][2] = mix(80, 50, d);
    }
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * w * 4;
        const float v = 1 - static_cast<float>(y) / (h - 1);
        const std::uint8_t sky[3] = {mix(250, 90, v), mix(170, 110, v), mix(120, 200, v)};
        const float fy = static_cast<float>(y);
        for (int x = 0; x < w; ++x) {
            if (fy > crest[x]) {
                const std::uint8_t* c = shade[std::min(60, static_cast<int>(fy - crest[x]))];
                put(row + 4 * x, c[0], c[1], c[2]);
            } else {
                put(row + 4 * x, sky[0], sky[1], sky[2]);
            }
        }
        // The sun, above the hills.
        for (auto [a, b] = span(150.5f, 55.5f, 22, y, w); a < b; ++a) {
            if (fy <= crest[a]) put(row + 4 * a, 255, 214, 90);
        }
        // The play badge: a white triangle on a dark disc.
        for (auto [a, b] = span(100.5f, 95.5f, 26, y, w); a < b; ++a) {
            const float bx = static_cast<float>(a) - 100.0f, by = fy - 95.0f;
            const std::uint8_t c = bx > -9 && bx < 13 && std::abs(by) < (13 - bx) * 0.6f ? 255 : 40;
            put(row + 4 * a, c, c, c);
        }
    }
}

void paintIcon(std::span<std::uint8_t> rgba) {
    constexpr int n = kIconSize;
    std::uint8_t* p = rgba.data();
    for (int y = 0; y < n; ++y) {
        const float fy = static_cast<float>(y) + 0.5f;
        const std::uint8_t r = mix(255, 220, fy / n), g = mix(150, 80, fy / n);
        for (int x = 0; x < n; ++x, p += 4) {
            // A tile with corners rounded at radius 14, and a ring in its middle.
            const float fx = static_cast<float>(x) + 0.5f;
            const float dx = fx - std::clamp(fx, 14.0f, n - 14.0f), dy = fy - std::clamp(fy, 14.0f, n - 14.0f);
            if (dx * dx + dy * dy > 14.0f * 14.0f) continue;  // outside: transparent
            const float rx = fx - n / 2.0f, ry = fy - n / 2.0f, r2 = rx * rx + ry * ry;
            if (r2 > 12 * 12 && r2 < 20 * 20) put(p, 255, 255, 255);
            else put(p, r, g, 40);
        }
    }
}

void paintAdChoices(std::span<std::uint8_t> rgba) {
    constexpr int n = kMarkSize;
    std::uint8_t* p = rgba.data();
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x, p += 4) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // A triangle pointing right, from the left edge to the right.
            if (fx < 3 || fx > 29 || std::abs(fy - 16) > (29 - fx) * 0.55f) continue;
            const bool dot = (fx - 11) * (fx - 11) + (fy - 10) * (fy - 10) < 5;
            const bool bar = std::abs(fx - 11) < 2 && fy > 14 && fy < 23;
            const bool white = dot || bar;
            p[0] = white ? 255 : 0, p[1] = white ? 255 : 170, p[2] = white ? 255 : 235, p[3] = 255;
        }
    }
}

}  // namespace

std::shared_ptr<const Texture> SandboxCreative::media() {
    static const std::shared_ptr<const Texture> made = std::make_shared<const Texture>(Texture::painted(kMediaWidth, kMediaHeight, paintMedia));
    return made;
}

std::shared_ptr<const Texture> SandboxCreative::icon() {
    static const std::shared_ptr<const Texture> made = std::make_shared<const Texture>(Texture::painted(kIconSize, kIconSize, paintIcon));
    return made;
}

std::shared_ptr<const Texture> SandboxCreative::adChoices() {
    static const std::shared_ptr<const Texture> made = std::make_shared<const Texture>(Texture::painted(kMarkSize, kMarkSize, paintAdChoices));
    return made;
}

}  // namespace qel
