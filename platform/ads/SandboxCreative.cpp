#include "platform/ads/SandboxCreative.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qel {

namespace {

std::uint8_t mix(int a, int b, float t) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * t)); }

Texture paintMedia() {
    constexpr int w = 200, h = 180;
    Texture t(w, h);
    std::uint8_t* p = t.pixels().data();
    for (int y = 0; y < h; ++y) {
        const float v = static_cast<float>(y) / (h - 1);
        for (int x = 0; x < w; ++x, p += 4) {
            // The hills' crest, a gentle wave across the picture.
            const float hill = 120.0f + 12.0f * std::sin(static_cast<float>(x) * 0.045f);
            const float sx = static_cast<float>(x) - 150.0f, sy = static_cast<float>(y) - 55.0f;
            const float bx = static_cast<float>(x) - 100.0f, by = static_cast<float>(y) - 95.0f;
            if (bx * bx + by * by < 26.0f * 26.0f) {
                // The play badge: a white triangle on a dark disc.
                const bool inTriangle = bx > -9 && bx < 13 && std::abs(by) < (13 - bx) * 0.6f;
                const std::uint8_t c = inTriangle ? 255 : 40;
                p[0] = p[1] = p[2] = c;
            } else if (static_cast<float>(y) > hill) {
                const float d = std::min(1.0f, (static_cast<float>(y) - hill) / 60.0f);
                p[0] = mix(70, 30, d), p[1] = mix(160, 100, d), p[2] = mix(80, 50, d);
            } else if (sx * sx + sy * sy < 22.0f * 22.0f) {
                p[0] = 255, p[1] = 214, p[2] = 90;
            } else {
                p[0] = mix(250, 90, 1 - v), p[1] = mix(170, 110, 1 - v), p[2] = mix(120, 200, 1 - v);
            }
            p[3] = 255;
        }
    }
    return t;
}

Texture paintIcon() {
    constexpr int n = 64;
    Texture t(n, n);
    std::uint8_t* p = t.pixels().data();
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x, p += 4) {
            // A tile with corners rounded at radius 14, and a ring in its middle.
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, 14.0f, n - 14.0f);
            const float cy = std::clamp(static_cast<float>(y) + 0.5f, 14.0f, n - 14.0f);
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            if (dx * dx + dy * dy > 14.0f * 14.0f) continue;  // outside: transparent
            const float rx = static_cast<float>(x) + 0.5f - n / 2.0f, ry = static_cast<float>(y) + 0.5f - n / 2.0f;
            const float r = std::sqrt(rx * rx + ry * ry);
            const bool ring = r > 12 && r < 20;
            p[0] = ring ? 255 : mix(255, 220, static_cast<float>(y) / n);
            p[1] = ring ? 255 : mix(150, 80, static_cast<float>(y) / n);
            p[2] = ring ? 255 : 40;
            p[3] = 255;
        }
    }
    return t;
}

Texture paintAdChoices() {
    constexpr int n = 32;
    Texture t(n, n);
    std::uint8_t* p = t.pixels().data();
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
    return t;
}

}  // namespace

std::shared_ptr<const Texture> SandboxCreative::media() {
    static const std::shared_ptr<const Texture> made = std::make_shared<const Texture>(paintMedia());
    return made;
}

std::shared_ptr<const Texture> SandboxCreative::icon() {
    static const std::shared_ptr<const Texture> made = std::make_shared<const Texture>(paintIcon());
    return made;
}

std::shared_ptr<const Texture> SandboxCreative::adChoices() {
    static const std::shared_ptr<const Texture> made = std::make_shared<const Texture>(paintAdChoices());
    return made;
}

}  // namespace qel
