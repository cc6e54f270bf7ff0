/*
 * Checks the parser that turns marked-up text into runs, each with one size, colour, bold and
 * italic setting. Parsing starts from a base size and colour; a tag it understands changes the
 * style and disappears, while anything else stays in the text as written. The first test compares
 * whole runs, the second only the text, which the plain form and the joined runs must agree on.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

using qel::Color;
using qel::RichText;
using qel::TextRun;

namespace {

const Color kBase = Color::white();

// The defaults are the size and colour the tests pass to parse, so an expected run names only what
// its tags changed.
TextRun run(std::string text, float size = 24, Color color = kBase, bool bold = false, bool italic = false) {
    return TextRun{std::move(text), size, color, bold, italic};
}

}  // namespace

namespace qel {
// Readable runs in failure messages.
void PrintTo(const TextRun& r, std::ostream* os) {
    *os << "{\"" << r.text << "\", " << r.size << ", (" << r.color.r << "," << r.color.g << "," << r.color.b << ","
        << r.color.a << ")" << (r.bold ? ", b" : "") << (r.italic ? ", i" : "") << "}";
}
}  // namespace qel

TEST(RichText, TagsStyleTheirContentAndAreNotText) {
    // The bytes are red, green, blue and alpha from the top down, so the final ff means fully
    // opaque.
    const Color red = Color::hex(0xff0000ff);
    struct Case {
        const char* markup;
        // Sizes nest: after the inner 20.5 closes, "c" is back at 10. Short colours double each
        // digit, so #F008 equals ff000088, and a colour without alpha is opaque. A tag pair with
        // nothing in it yields no run.
        std::vector<TextRun> runs;
    } cases[] = {
        {"<size=15>52</size>", {run("52", 15)}},
        {"Loading <size=15>52</size>%", {run("Loading "), run("52", 15), run("%")}},
        {"<size=10>a<size=20.5>b</size>c</size>d", {run("a", 10), run("b", 20.5f), run("c", 10), run("d")}},
        {"<b>bold</b> <i>it</i>", {run("bold", 24, kBase, true), run(" "), run("it", 24, kBase, false, true)}},
        {"<color=#FF0000>r</color>", {run("r", 24, red)}},
        {"<color=#ff000080>r</color>", {run("r", 24, Color::hex(0xff000080))}},
        {"<color=#F00>r</color><color=#F008>r</color>", {run("r", 24, red), run("r", 24, Color::hex(0xff000088))}},
        {"<color=red>r</color><color=\"orange\">o</color>", {run("r", 24, red), run("o", 24, Color::hex(0xffa500ff))}},
        // Closing an outer tag first leaves the inner one open.
        {"<b>1<i>2</b>3</i>4", {run("1", 24, kBase, true), run("2", 24, kBase, true, true), run("3", 24, kBase, false, true), run("4")}},
        // The latest colour wins; closing it brings back the one before.
        {"<color=red>a<color=#00FF00>b</color>c</color>", {run("a", 24, red), run("b", 24, Color::hex(0x00ff00ff)), run("c", 24, red)}},
        {"<b></b>x<i></i>", {run("x")}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        // Comparing the whole vector also pins where the text is split, so an extra empty run
        // would fail.
        EXPECT_EQ(RichText::parse(c.markup, 24, kBase), c.runs);
    }
}

TEST(RichText, MarkupItDoesNotUnderstandStaysTextAndLosesNothing) {
    const struct {
        // A size must be a usable number: -3, nan and 1e99, which is beyond a float's range, leave
        // the tag as text. Names are case-sensitive, so <B> is unknown although <b> is not.
        const char* markup;
        const char* plain;
    } cases[] = {
        {"<u>x</u>", "<u>x</u>"},                    // unknown tags
        {"</b>x</size>", "</b>x</size>"},            // closing tags with none open
        {"<size=abc>x</size>", "<size=abc>x</size>"},  // bad values
        {"<size=-3>x", "<size=-3>x"},
        {"<size=nan>x", "<size=nan>x"},
        {"<size=1e99>x", "<size=1e99>x"},
        {"<size=>x", "<size=>x"},
        {"<color=#12>x", "<color=#12>x"},
        {"<color=#GGGGGG>x", "<color=#GGGGGG>x"},
        {"<color=chartreuse>x", "<color=chartreuse>x"},
        {"<B>x</B>", "<B>x</B>"},
        {"a < b > c", "a < b > c"},
        {"5 <<b>>", "5 <>"},  // the first '<' is text, then a bold ">"
        {"open <b", "open <b"},
        {"<", "<"},
        {"<b>left open", "left open"},
        {"<b><i><size=9><color=red>deep", "deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(RichText::plain(c.markup), c.plain);
        // The joined runs must give the same text as plain(), so parse neither drops nor repeats a
        // character where it gives up on a tag.
        std::string joined;
        for (const TextRun& r : RichText::parse(c.markup, 24, kBase)) joined += r.text;
        EXPECT_EQ(joined, c.plain);
    }
    // A tag left open styles the rest.
    EXPECT_EQ(RichText::parse("a<b>left open", 24, kBase), (std::vector<TextRun>{run("a"), run("left open", 24, kBase, true)}));
}
