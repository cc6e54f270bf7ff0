#pragma once
// Splits a text with rich-text tags into runs of one style each, for a layout to draw. It knows no font:
// sizes are the caller's units (the widget's font size), colours replace the widget's colour.
//
//   auto runs = qel::RichText::parse("Level <size=15>52</size> <color=#FF0000>hot</color>", 24, white);
//   // {"Level ", 24, white}, {"52", 15, white}, {" ", 24, white}, {"hot", 24, red}
//
// Tags: <b>, <i>, <size=N>, <color=#RGB>, <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> (the usual
// names: red, white, black, grey, orange, ...), each closed by </b>, </i>, </size>, </color>. A value may
// stand in double quotes. A tag the parser does not know, one with a bad value and a closing tag with no
// open tag of its name stay in the text as written; a tag left open styles the rest of the text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Color.h"

namespace qel {

struct TextRun {
    std::string text;
    float size = 14;
    Color color = Color::black();
    bool bold = false;
    bool italic = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

class RichText {
public:
    // Adjacent pieces of the same style are one run; an empty text gives no run.
    static std::vector<TextRun> parse(std::string_view markup, float size, Color color);
    // The text without its tags (what a reader sees).
    static std::string plain(std::string_view markup);
};

}  // namespace qel
