#pragma once
// Where a text sits inside its rectangle: the nine positions of a 3 x 3 grid.
//
//   text.alignment = qel::TextAnchor::MiddleCenter;
//   qel::Vec2 f = qel::anchorFraction(text.alignment);   // (0.5, 0.5): share of the free space left of / above

#include "platform/engine/Math.h"

namespace qel {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// The share of a rectangle's free width and height that lies left of and above the text.
constexpr Vec2 anchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace qel
