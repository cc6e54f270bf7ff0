#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/TextLayout.h"

using qel::Rect;
using qel::TextAnchor;
using qel::TextLayout;

namespace {

Rect bounds(const std::vector<Rect>& quads) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Rect& q : quads) {
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x + q.width);
        y1 = std::max(y1, q.y + q.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

TEST(TextLayout, CharactersTheFontLacksBecomeOneQuestionMarkEach) {
    EXPECT_EQ(TextLayout::printable("caf\xC3\xA9 \xF0\x9F\x99\x82!"), "caf? ?!");
    EXPECT_EQ(TextLayout::printable("a\tb\r\nc\x01\x7f"), "a b\nc??");
    // A stray continuation byte or a truncated sequence is still one character, never read past the end.
    EXPECT_EQ(TextLayout::printable("\x80x\xE2\x82"), "?x?");
    EXPECT_FALSE(TextLayout::layout("\xE2\x82\xAC\xff", 20, {0, 0, 100, 20}, TextAnchor::UpperLeft).empty());
}

TEST(TextLayout, WordsWrapAtTheWidthAndLineBreaksAreKept) {
    // Room for two words (their ink and the final advance), not three.
    const float twoWords = bounds(TextLayout::layout("Loading Loading", 24, {0, 0, 1000, 24}, TextAnchor::UpperLeft)).width;
    const auto lines = TextLayout::wrap("Loading Loading Loading\n\nend", 24, twoWords + 10);
    EXPECT_EQ(lines, (std::vector<std::string>{"Loading Loading", "Loading", "", "end"}));
    // A word wider than the rectangle stands alone rather than vanish.
    EXPECT_EQ(TextLayout::wrap("Supercalifragilistic x", 24, 10), (std::vector<std::string>{"Supercalifragilistic", "x"}));
    EXPECT_EQ(TextLayout::wrap("", 24, 10), (std::vector<std::string>{""}));
}

TEST(TextLayout, AlignmentPlacesTheInkInsideTheRectangle) {
    const Rect area{100, 100, 400, 200};
    const Rect left = bounds(TextLayout::layout("Play", 24, area, TextAnchor::UpperLeft));
    const Rect mid = bounds(TextLayout::layout("Play", 24, area, TextAnchor::MiddleCenter));
    const Rect right = bounds(TextLayout::layout("Play", 24, area, TextAnchor::LowerRight));
    EXPECT_NEAR(left.x, 100, 2.5);
    EXPECT_NEAR(left.y, 100, 2.5);
    EXPECT_NEAR(mid.x + mid.width / 2, 300, 4);
    EXPECT_NEAR(mid.y + mid.height / 2, 200, 4);
    EXPECT_NEAR(right.x + right.width, 500, 4);
    EXPECT_NEAR(right.y + right.height, 300, 4);
    // The font size sets the glyph height: twice the size, twice the height.
    const Rect big = bounds(TextLayout::layout("Play", 48, area, TextAnchor::UpperLeft));
    EXPECT_NEAR(big.height, 2 * left.height, 0.01);
    EXPECT_TRUE(TextLayout::layout("Play", 0, area, TextAnchor::UpperLeft).empty());
}
