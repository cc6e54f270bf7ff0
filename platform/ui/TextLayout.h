#pragma once
// Lays a text out in a rectangle with the built-in bitmap font, as the filled rectangles that make up its
// glyphs: words wrap at the rectangle's width, lines follow the alignment, characters the font lacks
// (anything outside printable ASCII, each UTF-8 sequence as one) show as '?'. The desktop window fills
// the rectangles; tests measure them.
//
//   auto quads = qel::TextLayout::layout("Loading...", 24, rect, qel::TextAnchor::MiddleCenter);
//   for (const qel::Rect& q : quads) fill(q, colour);
//   float h = qel::TextLayout::lineHeight(24);     // 28.8: lines are 1.2 font sizes apart

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/TextAnchor.h"

namespace qel {

class TextLayout {
public:
    // `fontSize` in screen pixels; sizes below 1 draw nothing.
    static std::vector<Rect> layout(std::string_view text, float fontSize, Rect area, TextAnchor alignment);
    static float lineHeight(float fontSize) { return fontSize * 1.2f; }
    // The text as the font can draw it: printable ASCII and line breaks.
    static std::string printable(std::string_view text);
    // The wrapped lines (printable) at the given width in pixels.
    static std::vector<std::string> wrap(std::string_view text, float fontSize, float width);
};

}  // namespace qel
