#pragma once
// A widget colour: red, green, blue and alpha from 0 to 1, as the scene editor gives them.
//
//   qel::Color c{1, 0.5f, 0, 1};        // orange
//   auto half = qel::Color::white().withAlpha(0.5f);

#include <cstdint>

namespace qel {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    // 0xRRGGBBAA.
    static constexpr Color hex(std::uint32_t rgba) {
        return {static_cast<float>((rgba >> 24) & 0xff) / 255.0f, static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
                static_cast<float>((rgba >> 8) & 0xff) / 255.0f, static_cast<float>(rgba & 0xff) / 255.0f};
    }

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Component-wise product (a widget's colour tinting its sprite).
    friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;

    // Channel as a byte, clamped: the renderer's view.
    static constexpr std::uint8_t toByte(float v) {
        return v <= 0 ? 0 : v >= 1 ? 255 : static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    }
};

}  // namespace qel
