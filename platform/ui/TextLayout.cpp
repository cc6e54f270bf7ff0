#include "platform/ui/TextLayout.h"

#include <stb/stb_easy_font.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace qel {

namespace {

// The font's own units: capitals are 7 high and a line steps 12. A font size of 10 units puts the capitals
// at 0.7 of the size, as in the usual vector fonts, so sizes look alike in both.
constexpr float kFontLine = 12;
constexpr float kUnitsPerSize = 10;
// Capitals stand on this line; runs of different sizes share it.
constexpr float kBaseline = 7;
// Bold widens every stroke (and the advance) by this much; italic leans the strokes by this much per unit
// of height above the baseline.
constexpr float kBoldUnits = 0.5f;
constexpr float kItalicSlant = 0.2f;

constexpr char kFirst = 32, kLast = 126;

// One character's strokes in the font's own units (capitals 7 high from the top of the line) and its advance.
struct Glyph {
    std::vector<Rect> strokes;
    float advance = 0;
};

// Runs the font over one character, with a buffer grown until the font had room to spare: it cuts its
// output silently when the buffer is full, and some characters take more than twice the average.
Glyph rasterise(char c) {
    char text[2] = {c, 0};
    std::vector<unsigned char> buffer(16 * 64);
    int n = 0;
    while (true) {
        n = stb_easy_font_print(0, 0, text, nullptr, buffer.data(), static_cast<int>(buffer.size()));
        if (static_cast<std::size_t>(n + 1) * 64 <= buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    Glyph g;
    g.advance = static_cast<float>(stb_easy_font_width(text));
    // Four vertices per quad, 16 bytes each: x, y, z as floats, then the colour.
    for (int i = 0; i < n; ++i) {
        float v[4][4];
        std::memcpy(v, buffer.data() + static_cast<std::size_t>(i) * 64, sizeof v);
        const float x0 = std::min({v[0][0], v[1][0], v[2][0], v[3][0]});
        const float x1 = std::max({v[0][0], v[1][0], v[2][0], v[3][0]});
        const float y0 = std::min({v[0][1], v[1][1], v[2][1], v[3][1]});
        const float y1 = std::max({v[0][1], v[1][1], v[2][1], v[3][1]});
        g.strokes.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return g;
}

// The font's output for every character it has, made once; a character it lacks is drawn as '?'.
const Glyph& glyph(char c) {
    static const std::array<Glyph, kLast - kFirst + 1> table = [] {
        std::array<Glyph, kLast - kFirst + 1> t;
        for (char ch = kFirst; ch <= kLast; ++ch) t[static_cast<std::size_t>(ch - kFirst)] = rasterise(ch);
        return t;
    }();
    if (c < kFirst || c > kLast) c = '?';
    return table[static_cast<std::size_t>(c - kFirst)];
}

struct Placed {
    char c;
    const TextRun* run;
};

struct Line {
    std::vector<Placed> glyphs;
    float size = 0;  // the largest run's
};

float unitOf(const TextRun& r) { return r.size / kUnitsPerSize; }

bool drawn(const TextRun& r) { return r.size >= 1; }

float advanceOf(const Placed& p) {
    if (!drawn(*p.run)) return 0;
    const float u = unitOf(*p.run);
    return glyph(p.c).advance * u + (p.run->bold ? kBoldUnits * u : 0);
}

float widthOf(const std::vector<Placed>& glyphs) {
    float w = 0;
    for (const Placed& p : glyphs) w += advanceOf(p);
    return w;
}

// Greedy word wrap over the runs; a word wider than the rectangle keeps a line to itself, and the space
// where a line breaks is dropped. An empty line is as high as the run of its line break.
std::vector<Line> wrapRuns(const std::vector<TextRun>& runs, float width) {
    std::vector<Line> lines;
    Line line;
    float lineWidth = 0;
    std::vector<Placed> word;
    std::optional<Placed> space;  // the space before `word`, if any
    const TextRun* last = runs.empty() ? nullptr : &runs.front();
    auto pushLine = [&] {
        line.size = line.glyphs.empty() && last && drawn(*last) ? last->size : 0;
        for (const Placed& p : line.glyphs)
            if (drawn(*p.run)) line.size = std::max(line.size, p.run->size);
        lines.push_back(std::move(line));
        line = Line{};
        lineWidth = 0;
    };
    auto flushWord = [&] {
        const float w = widthOf(word);
        if (space) {
            const float s = advanceOf(*space);
            if (!line.glyphs.empty() && lineWidth + s + w > width) {
                pushLine();
            } else {
                line.glyphs.push_back(*space);
                lineWidth += s;
            }
        }
        line.glyphs.insert(line.glyphs.end(), word.begin(), word.end());
        lineWidth += w;
        word.clear();
        space.reset();
    };
    for (const TextRun& run : runs) {
        for (char c : run.text) {
            last = &run;
            if (c == '\n') {
                flushWord();
                pushLine();
            } else if (c == ' ') {
                flushWord();
                space = Placed{' ', &run};
            } else {
                word.push_back({c, &run});
            }
        }
    }
    flushWord();
    pushLine();
    return lines;
}

std::vector<TextRun> printableRuns(const std::vector<TextRun>& runs) {
    std::vector<TextRun> out = runs;
    for (TextRun& r : out) r.text = TextLayout::printable(r.text);
    return out;
}

}  // namespace

std::string TextLayout::printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || (c >= 32 && c < 127)) {
            out += static_cast<char>(c);
        } else if (c == '\t' || c == '\r') {
            if (c == '\t') out += ' ';
        } else if (c >= 0xC0) {
            // A UTF-8 lead byte: one '?' for the whole sequence.
            out += '?';
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
        } else {
            out += '?';
        }
    }
    return out;
}

std::vector<std::string> TextLayout::wrap(std::string_view text, float fontSize, float width) {
    const std::vector<TextRun> runs{TextRun{printable(text), fontSize, Color::white()}};
    std::vector<std::string> out;
    for (const Line& line : wrapRuns(runs, width)) {
        std::string s;
        for (const Placed& p : line.glyphs) s += p.c;
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<Rect> TextLayout::layout(std::string_view text, float fontSize, Rect area, TextAnchor alignment) {
    std::vector<Rect> rects;
    if (!(fontSize >= 1) || text.empty()) return rects;
    for (const TextLayout::GlyphQuad& q : layout({TextRun{std::string(text), fontSize, Color::white()}}, area, alignment))
        rects.push_back(q.rect);
    return rects;
}

std::vector<TextLayout::GlyphQuad> TextLayout::layout(const std::vector<TextRun>& runs, Rect area, TextAnchor alignment) {
    std::vector<GlyphQuad> quads;
    const std::vector<TextRun> clean = printableRuns(runs);
    const std::vector<Line> lines = wrapRuns(clean, area.width);
    const Vec2 f = anchorFraction(alignment);
    float total = 0;
    for (const Line& line : lines) total += lineHeight(line.size);
    if (lines.empty() || total <= 0) return quads;
    // Glyphs sit in the top 7 of the line's 12 units; centre on the glyphs' ink, not the line box.
    const float ink = total - (kFontLine - 8) * lines.back().size / kUnitsPerSize;
    float y = area.y + (area.height - ink) * f.y;
    for (const Line& line : lines) {
        const float baseline = y + kBaseline * line.size / kUnitsPerSize;
        const std::size_t first = quads.size();
        float pen = 0, inkRight = 0;
        for (const Placed& p : line.glyphs) {
            const TextRun& run = *p.run;
            if (!drawn(run)) continue;
            const float u = unitOf(run);
            const float top = baseline - kBaseline * u;
            const float bold = run.bold ? kBoldUnits : 0;
            auto emit = [&](Rect s) {
                // s in font units of this glyph; italic leans each piece by its height above the baseline.
                const float lean = run.italic ? (kBaseline - (s.y + s.height / 2)) * kItalicSlant : 0;
                const Rect r{pen + (s.x + lean) * u, top + s.y * u, (s.width + bold) * u, s.height * u};
                quads.push_back({r, run.color});
                inkRight = std::max(inkRight, r.x + r.width);
            };
            for (const Rect& s : glyph(p.c).strokes) {
                if (run.italic && s.height > 1) {
                    // A slanted upright stroke: one leaning piece per unit of height.
                    for (float sy = s.y; sy < s.y + s.height; sy += 1)
                        emit({s.x, sy, s.width, std::min(1.0f, s.y + s.height - sy)});
                } else {
                    emit(s);
                }
            }
            pen += advanceOf(p);
        }
        // Aligned on the ink, so a right-aligned text ends at the edge, not an advance before it.
        const float x = area.x + (area.width - inkRight) * f.x;
        for (std::size_t i = first; i < quads.size(); ++i) quads[i].rect.x += x;
        y += lineHeight(line.size);
    }
    return quads;
}

std::string TextLayout::reflow(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\n' && c != '\r') {
            out += c;
            ++i;
            continue;
        }
        // A run of line breaks (and the blanks between them): two or more end the paragraph.
        int breaks = 0;
        while (i < text.size() && (text[i] == '\n' || text[i] == '\r' || text[i] == ' ' || text[i] == '\t')) {
            if (text[i] == '\n') ++breaks;
            ++i;
        }
        while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
        if (out.empty() || i >= text.size()) continue;
        out += breaks >= 2 ? "\n\n" : " ";
    }
    return out;
}

}  // namespace qel
