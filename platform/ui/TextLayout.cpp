#include "platform/ui/TextLayout.h"

#include <stb/stb_easy_font.h>

#include <algorithm>

namespace qel {

namespace {

// The font's own units: capitals are 7 high and a line steps 12. A font size of 10 units puts the capitals
// at 0.7 of the size, as in the usual vector fonts, so sizes look alike in both.
constexpr float kFontLine = 12;
constexpr float kUnitsPerSize = 10;
// Bytes stb_easy_font writes per character at most (its documented worst case is about 270).
constexpr int kBytesPerChar = 300;

float textWidth(const std::string& s, float unit) {
    if (s.empty()) return 0;
    std::string copy = s;
    return static_cast<float>(stb_easy_font_width(copy.data())) * unit;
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
    const float unit = fontSize / kUnitsPerSize;
    const std::string clean = printable(text);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(clean.find('\n', start), clean.size());
        const std::string para = clean.substr(start, end - start);
        // Greedy word wrap; a word wider than the rectangle keeps a line to itself.
        std::size_t p = para.find(' ');
        std::string line = para.substr(0, p);
        while (p != std::string::npos) {
            const std::size_t q = para.find(' ', p + 1);
            const std::string word = para.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1);
            std::string candidate = line + " " + word;
            if (!line.empty() && textWidth(candidate, unit) > width) {
                lines.push_back(std::move(line));
                line = word;
            } else {
                line = std::move(candidate);
            }
            p = q;
        }
        lines.push_back(line);
        if (end >= clean.size()) break;
        start = end + 1;
    }
    return lines;
}

std::vector<Rect> TextLayout::layout(std::string_view text, float fontSize, Rect area, TextAnchor alignment) {
    std::vector<Rect> quads;
    if (!(fontSize >= 1) || text.empty()) return quads;
    const float unit = fontSize / kUnitsPerSize;
    const std::vector<std::string> lines = wrap(text, fontSize, area.width);
    const Vec2 f = anchorFraction(alignment);
    const float total = static_cast<float>(lines.size()) * lineHeight(fontSize);
    // Glyphs sit in the top 7 of the line's 12 units; centre on the glyphs' ink, not the line box.
    const float ink = total - (kFontLine - 8) * unit;
    float y = area.y + (area.height - ink) * f.y;
    std::vector<unsigned char> buffer;
    for (const std::string& line : lines) {
        if (!line.empty()) {
            std::string copy = line;
            buffer.assign(copy.size() * kBytesPerChar, 0);
            unsigned char colour[4] = {255, 255, 255, 255};
            const int n = stb_easy_font_print(0, 0, copy.data(), colour, buffer.data(), static_cast<int>(buffer.size()));
            // Four vertices per quad, 16 bytes each: x, y, z as floats, then the colour.
            const std::size_t first = quads.size();
            float inkRight = 0;
            for (int i = 0; i < n; ++i) {
                float v[4][4];
                std::copy_n(buffer.data() + static_cast<std::size_t>(i) * 64, 64, reinterpret_cast<unsigned char*>(v));
                const float x0 = std::min({v[0][0], v[1][0], v[2][0], v[3][0]});
                const float x1 = std::max({v[0][0], v[1][0], v[2][0], v[3][0]});
                const float y0 = std::min({v[0][1], v[1][1], v[2][1], v[3][1]});
                const float y1 = std::max({v[0][1], v[1][1], v[2][1], v[3][1]});
                quads.push_back({x0 * unit, y + y0 * unit, (x1 - x0) * unit, (y1 - y0) * unit});
                inkRight = std::max(inkRight, x1 * unit);
            }
            // Aligned on the ink, so a right-aligned text ends at the edge, not an advance before it.
            const float x = area.x + (area.width - inkRight) * f.x;
            for (std::size_t i = first; i < quads.size(); ++i) quads[i].x += x;
        }
        y += lineHeight(fontSize);
    }
    return quads;
}

}  // namespace qel
