#pragma once
// Lays a text out in a rectangle with the built-in bitmap font, as the filled rectangles that make up its
// glyphs: words wrap at the rectangle's width, lines follow the alignment, characters the font lacks
// (anything outside printable ASCII, each UTF-8 sequence as one) show as '?'. Styled runs (RichText.h)
// keep their size and colour; bold thickens the strokes and italic slants them. The desktop window fills
// the rectangles; tests measure them.
//
//   auto quads = qel::TextLayout::layout("Loading...", 24, rect, qel::TextAnchor::MiddleCenter);
//   for (const qel::Rect& q : quads) fill(q, colour);
//   for (const auto& g : qel::TextLayout::layout(qel::RichText::parse(markup, 24, white), rect, anchor))
//       fill(g.rect, g.color);
//   float h = qel::TextLayout::lineHeight(24);     // 28.8: lines are 1.2 font sizes apart

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Color.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

namespace qel {

class TextLayout {
public:
    struct GlyphQuad {
        Rect rect;
        Color color;
    };

    // `fontSize` in screen pixels; sizes below 1 draw nothing.
    static std::vector<Rect> layout(std::string_view text, float fontSize, Rect area, TextAnchor alignment);
    // Runs with their sizes in screen pixels; a run smaller than 1 pixel takes no room and draws nothing.
    // A line is as high as its largest run, and the runs of a line share its baseline.
    static std::vector<GlyphQuad> layout(const std::vector<TextRun>& runs, Rect area, TextAnchor alignment);
    static float lineHeight(float fontSize) { return fontSize * 1.2f; }
    // The text as the font can draw it: printable ASCII and line breaks.
    static std::string printable(std::string_view text);
    // The wrapped lines (printable) at the given width in pixels.
    static std::vector<std::string> wrap(std::string_view text, float fontSize, float width);
    // A text written with line breaks of its own inside paragraphs, flowed again: a single line break
    // becomes a space, an empty line (a paragraph's end) stays, so the text wraps once, at its box.
    static std::string reflow(std::string_view text);

};

}  // namespace qel
