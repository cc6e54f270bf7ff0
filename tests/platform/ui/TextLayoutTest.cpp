#include <gtest/gtest.h>

#include <stb/stb_easy_font.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "platform/ui/TextLayout.h"

using qel::Color;
using qel::Rect;
using qel::TextAnchor;
using qel::TextLayout;
using qel::TextRun;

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

std::vector<Rect> rects(const std::vector<TextLayout::GlyphQuad>& quads) {
    std::vector<Rect> out;
    for (const auto& q : quads) out.push_back(q.rect);
    return out;
}

using Cells = std::set<std::pair<int, int>>;

// The unit cells (x, y) the rectangles cover; at font size 10 one font unit is one pixel.
void cover(Cells& cells, Rect r) {
    for (int y = static_cast<int>(std::lround(r.y)); y < std::lround(r.y + r.height); ++y)
        for (int x = static_cast<int>(std::lround(r.x)); x < std::lround(r.x + r.width); ++x) cells.insert({x, y});
}

// What the font itself draws for the text, from a buffer far larger than any text here needs.
Cells fontCells(const std::string& text) {
    std::vector<unsigned char> buffer(1 << 20);
    std::string copy = text;
    const int n = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
    Cells cells;
    for (int i = 0; i < n; ++i) {
        float v[4][4];
        std::memcpy(v, buffer.data() + static_cast<std::size_t>(i) * 64, sizeof v);
        cover(cells, {v[0][0], v[0][1], v[2][0] - v[0][0], v[2][1] - v[0][1]});
    }
    return cells;
}

Cells layoutCells(const std::vector<Rect>& quads) {
    Cells cells;
    for (const Rect& q : quads) cover(cells, q);
    return cells;
}

}  // namespace

TEST(TextLayout, EveryPrintableCharacterDrawsEveryStrokeTheFontGivesIt) {
    std::vector<std::string> cases;
    for (char c = 33; c < 127; ++c) cases.emplace_back(1, c);
    // Whole words, where the strokes of many characters add up.
    for (const char* s : {"8", "Back", "Resume", "Loading... 88%", "@#$%&WMmw"}) cases.emplace_back(s);
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        const Cells expected = fontCells(text);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(layoutCells(TextLayout::layout(text, 10, {0, 0, 1000, 100}, TextAnchor::UpperLeft)), expected);
    }
}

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

TEST(TextLayout, RunsOfSeveralSizesShareOneBaselineAndWrapAsOneText) {
    const Rect area{0, 0, 1000, 200};
    // "Level " at 20 then "52" at 40: the big digits stand on the small text's baseline, after its advance.
    const auto quads = TextLayout::layout({TextRun{"Level ", 20, Color::white()}, TextRun{"52", 40, Color::red()}}, area,
                                          TextAnchor::UpperLeft);
    std::vector<Rect> small, big;
    for (const auto& q : quads) (q.color == Color::red() ? big : small).push_back(q.rect);
    const Rect s = bounds(small), b = bounds(big);
    EXPECT_NEAR(s.y + s.height, b.y + b.height, 0.01);  // digits and capitals end on the baseline
    EXPECT_NEAR(b.height, 2 * s.height, 0.01);
    std::string level = "Level ";
    EXPECT_NEAR(b.x, stb_easy_font_width(level.data()) * 2.0f + bounds(TextLayout::layout("52", 40, area, TextAnchor::UpperLeft)).x,
                0.01);
    // The line is as high as its largest run: the next line's capitals start 1.2 x 40 below this one's.
    const auto two = TextLayout::layout(
        {TextRun{"A", 20, Color::green()}, TextRun{"B\n", 40, Color::red()}, TextRun{"C", 40, Color::white()}}, area,
        TextAnchor::UpperLeft);
    float bTop = 1e9f, cTop = 1e9f;
    for (const auto& q : two) {
        if (q.color == Color::red()) bTop = std::min(bTop, q.rect.y);
        if (q.color == Color::white()) cTop = std::min(cTop, q.rect.y);
    }
    EXPECT_NEAR(cTop - bTop, 48, 0.01);
    // A word split across runs does not break between them: "ab" moves to the next line whole.
    int secondLine = 0;
    for (const auto& q : TextLayout::layout({TextRun{"xx a", 10, Color::white()}, TextRun{"b", 10, Color::red()}},
                                            {0, 0, 25, 200}, TextAnchor::UpperLeft)) {
        if (q.color == Color::red()) {
            EXPECT_GE(q.rect.y, 12);
        }
        if (q.color == Color::white() && q.rect.y >= 12) ++secondLine;
    }
    EXPECT_GT(secondLine, 0);
    // Runs too small to draw take no room and leave the others in place.
    EXPECT_TRUE(TextLayout::layout({TextRun{"hidden", 0.5f, Color::white()}}, area, TextAnchor::UpperLeft).empty());
    EXPECT_EQ(bounds(rects(TextLayout::layout({TextRun{"tiny", 0, Color::white()}, TextRun{"x", 10, Color::white()}},
                                              area, TextAnchor::UpperLeft))).x,
              0);
}

TEST(TextLayout, BoldThickensAndItalicLeansTheStrokes) {
    const Rect area{0, 0, 1000, 200};
    auto style = [&](bool bold, bool italic) {
        TextRun r{"I", 20, Color::white(), bold, italic};
        return rects(TextLayout::layout({r}, area, TextAnchor::UpperLeft));
    };
    const Rect plain = bounds(style(false, false)), bold = bounds(style(true, false));
    EXPECT_GT(bold.width, plain.width);
    EXPECT_EQ(bold.height, plain.height);
    // An italic I: its top row of ink starts right of its bottom row.
    const auto italic = style(false, true);
    const Rect box = bounds(italic);
    float topX = 1e9f, bottomX = 1e9f;
    for (const Rect& q : italic) {
        if (q.y == box.y) topX = std::min(topX, q.x);
        if (q.y + q.height == box.y + box.height) bottomX = std::min(bottomX, q.x);
    }
    EXPECT_GT(topX, bottomX + 1);
}

TEST(TextLayout, ReflowJoinsTheSourcesLineBreaksAndKeepsParagraphs) {
    struct Case {
        const char* text;
        const char* flowed;
    };
    const Case cases[] = {
        {"one\ntwo", "one two"},
        {"one  \n  two\r\nthree", "one two three"},
        {"para one\n\npara two", "para one\n\npara two"},
        {"para one\n \n\n para two\n", "para one\n\npara two"},
        {"\n\nlead and trail\n\n", "lead and trail"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TextLayout::reflow(c.text), c.flowed) << c.text;
}
