/*
 * Loads font faces through stb_truetype, bakes one glyph atlas per face and pixel size on first
 * use, and turns styled runs into atlas copies in a DrawList. The layout first cuts the runs into
 * pieces, then gathers the pieces into lines, then aligns the lines and draws their glyphs.
 * Measuring and drawing must use the same advances and the same kerning rule, or the text would
 * not fill the width it was wrapped and aligned by. Atlases stay cached for as long as their face
 * lives.
 */
#include "app/TrueTypeFont.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>

#include "app/DrawList.h"

namespace app {

namespace {

// Printable ASCII and Latin-1; '?' stands in for every other character.
constexpr int kFirstAscii = 32, kAsciiCount = 95, kFirstLatin = 160, kLatinCount = 96;

// A file that cannot be opened and an empty one both give an empty vector, which Face::open takes
// as failure.
std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Code points of UTF-8 text; a malformed sequence counts as one unknown character.
std::vector<int> codepoints(std::string_view s) {
    std::vector<int> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xC3 shifted right by 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 gives 0 and is passed over alone.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) {
            out.push_back(-1);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte, 0x1F for two bytes. C3 A9 starts as 3,
        // then becomes 3 * 64 + 0x29 = 0xE9.
        int cp = n == 1 ? c : c & (0x7F >> n);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = ok && (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : -1);
        // After a bad sequence only its lead byte is skipped, so a valid character right behind it
        // is still read.
        i += ok ? static_cast<std::size_t>(n) : 1;
    }
    return out;
}

}  // namespace

struct TrueTypeFont::Face {
    // The font info below points into these bytes, so they must not be changed or freed while the
    // face is in use.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    struct Atlas {
        std::shared_ptr<qel::Texture> texture;
        stbtt_packedchar chars[kAsciiCount + kLatinCount]{};
        float ascent = 0;
    };
    // References returned by atlas() stay valid when another size is added, since a map does not
    // move its nodes.
    std::map<int, Atlas> atlases;  // by pixel size

    static std::unique_ptr<Face> open(const std::string& path) {
        auto f = std::make_unique<Face>();
        f->data = readFile(path);
        if (f->data.empty()) return nullptr;
        const int offset = stbtt_GetFontOffsetForIndex(f->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset)) return nullptr;
        return f;
    }

    // Index into Atlas::chars: ASCII first, then Latin-1. 'A' (65) gives 33, 0xE9 (233) gives 95 +
    // 233 - 160 = 168, and anything else, -1 included, gives the slot of '?'. The result is thus
    // always within the array.
    static int slot(int cp) {
        if (cp >= kFirstAscii && cp < kFirstAscii + kAsciiCount) return cp - kFirstAscii;
        if (cp >= kFirstLatin && cp < kFirstLatin + kLatinCount) return kAsciiCount + cp - kFirstLatin;
        return '?' - kFirstAscii;
    }

    Atlas& atlas(int px) {
        auto it = atlases.find(px);
        if (it != atlases.end()) return it->second;
        // The entry exists before packing starts. If packing cannot begin, it stays without a
        // texture, later calls return it as it is, and layout draws nothing for it.
        Atlas& a = atlases[px];
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        a.ascent = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, static_cast<float>(px));
        // Square enough for every glyph at this size; doubled until the packer fits them.
        int side = 64;
        while (side * side < (kAsciiCount + kLatinCount) * (px + 2) * (px + 2) * 3 / 4) side *= 2;
        // At 16 pixels the first try is 256: 191 cells of 18 by 18, times 3/4, make 46413, which
        // is more than 128 squared but less than 256 squared. Each retry starts with a blank
        // bitmap and writes the glyph table again.
        for (;; side *= 2) {
            std::vector<unsigned char> gray(static_cast<std::size_t>(side) * side);
            stbtt_pack_context pc;
            if (!stbtt_PackBegin(&pc, gray.data(), side, side, 0, 1, nullptr)) break;
            stbtt_pack_range ranges[2] = {};
            ranges[0].font_size = static_cast<float>(px);
            ranges[0].first_unicode_codepoint_in_range = kFirstAscii;
            ranges[0].num_chars = kAsciiCount;
            ranges[0].chardata_for_range = a.chars;
            ranges[1].font_size = static_cast<float>(px);
            ranges[1].first_unicode_codepoint_in_range = kFirstLatin;
            ranges[1].num_chars = kLatinCount;
            ranges[1].chardata_for_range = a.chars + kAsciiCount;
            const int ok = stbtt_PackFontRanges(&pc, data.data(), 0, ranges, 2);
            stbtt_PackEnd(&pc);
            // At 8192 the result is taken even if some glyphs did not fit, which ends the loop.
            if (!ok && side < 8192) continue;
            auto tex = std::make_shared<qel::Texture>(side, side);
            const std::span<std::uint8_t> px4 = tex->pixels();
            for (std::size_t i = 0; i < gray.size(); ++i) {
                // The coverage goes into alpha and the colour stays white, so one atlas serves
                // runs of all colours; layout passes the colour along with each copy.
                px4[i * 4] = px4[i * 4 + 1] = px4[i * 4 + 2] = 255;
                px4[i * 4 + 3] = gray[i];
            }
            tex->filterMode = qel::FilterMode::Point;
            a.texture = std::move(tex);
            break;
        }
        return a;
    }

    // Pen advance of one character at `px`, kerning against the one before it included.
    float advance(int px, int prev, int cp) {
        Atlas& a = atlas(px);
        float w = a.chars[slot(cp)].xadvance;
        // No kerning at the start of a piece (prev is 0) or next to a malformed character (-1).
        // The kerning pair uses the real code points, even where the glyph shown is '?'.
        if (prev > 0 && cp > 0) {
            const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(px));
            w += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&info, prev, cp));
        }
        return w;
    }
};

TrueTypeFont::~TrueTypeFont() = default;

std::unique_ptr<TrueTypeFont> TrueTypeFont::loadDefault() {
    // When the variable is set, its file is the only one tried: if it cannot be read the result is
    // null, without falling back on DejaVu. An empty value counts as unset.
    if (const char* env = std::getenv("QEL_FONT"); env && *env) return load(env);
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    return load(dir + "DejaVuSans.ttf", dir + "DejaVuSans-Bold.ttf", dir + "DejaVuSans-Oblique.ttf");
}

std::unique_ptr<TrueTypeFont> TrueTypeFont::load(const std::string& regular, const std::string& bold,
                                                 const std::string& italic) {
    std::unique_ptr<TrueTypeFont> f(new TrueTypeFont);
    f->regular_ = Face::open(regular);
    if (!f->regular_) return nullptr;
    f->path_ = regular;
    if (!bold.empty()) f->bold_ = Face::open(bold);
    if (!italic.empty()) f->italic_ = Face::open(italic);
    return f;
}

TrueTypeFont::Face& TrueTypeFont::face(const qel::TextRun& run) {
    // Bold wins over italic for a run that is both; the italic face then serves only if there is
    // no bold one.
    if (run.bold && bold_) return *bold_;
    if (run.italic && italic_) return *italic_;
    return *regular_;
}

float TrueTypeFont::width(std::string_view text, float size) {
    // Rounded to whole pixels just as in layout, so both use the same atlas: 12.5 becomes 13, and
    // a size that rounds to 0 has no width.
    const int px = static_cast<int>(std::lround(size));
    if (px < 1) return 0;
    float w = 0;
    int prev = 0;
    for (int cp : codepoints(text)) {
        w += regular_->advance(px, prev, cp);
        prev = cp;
    }
    return w;
}

void TrueTypeFont::layout(const std::vector<qel::TextRun>& runs, qel::Rect area, qel::TextAnchor alignment,
                          DrawList& out) {
    // Pieces are words, spaces and line breaks, each of one run.
    struct Piece {
        std::vector<int> cps;
        Face* face;
        int px;
        qel::Color color;
        float width = 0;
        bool space = false, newline = false;
    };
    std::vector<Piece> pieces;
    for (const qel::TextRun& run : runs) {
        const int px = static_cast<int>(std::lround(run.size));
        if (px < 1 || run.text.empty()) continue;
        Face& f = face(run);
        for (int cp : codepoints(run.text)) {
            const bool nl = cp == '\n', sp = cp == ' ' || cp == '\t';
            if (cp == '\r') continue;
            // A new piece starts at each change between word and space, of face, size or colour,
            // and around a line break. "Hi  you" gives three pieces. A word that changes colour
            // halfway becomes two, and a line may break between them.
            if (pieces.empty() || nl || pieces.back().newline || pieces.back().space != sp || pieces.back().face != &f ||
                pieces.back().px != px || !(pieces.back().color == run.color)) {
                pieces.push_back(Piece{{}, &f, px, run.color, 0, sp, nl});
                if (nl) continue;
            }
            // Kerning starts afresh in each piece, as it does when the piece is drawn, so the
            // width matches the pen's travel.
            const int prev = pieces.back().cps.empty() ? 0 : pieces.back().cps.back();
            pieces.back().cps.push_back(sp ? ' ' : cp);
            pieces.back().width += f.advance(px, prev, sp ? ' ' : cp);
        }
    }
    // Lines: a word that does not fit starts the next one; spaces at a break vanish.
    struct Line {
        // These point into the vector of pieces, which must not grow from here on.
        std::vector<const Piece*> pieces;
        float width = 0, height = 0, ascent = 0;
    };
    std::vector<Line> lines(1);
    for (const Piece& p : pieces) {
        Line& line = lines.back();
        if (p.newline) {
            lines.emplace_back();
            continue;
        }
        // With an area 100 wide, a line of 70 plus a space of 5 and a word of 30 makes 105, so the
        // word wraps and the line shrinks back to 70. A word on an empty line is placed even when
        // it is too wide. The half pixel keeps rounding errors from wrapping text that just fits.
        if (!p.space && !line.pieces.empty() && line.width + p.width > area.width + 0.5f) {
            while (!line.pieces.empty() && line.pieces.back()->space) {
                line.width -= line.pieces.back()->width;
                line.pieces.pop_back();
            }
            lines.emplace_back();
        }
        // Looked up again because emplace_back may have moved the lines, leaving the earlier
        // reference dangling.
        Line& cur = lines.back();
        // Leading spaces are kept on the first line only; they vanish after a wrap and after an
        // explicit line break.
        if (p.space && cur.pieces.empty() && lines.size() > 1) continue;
        cur.pieces.push_back(&p);
        cur.width += p.width;
    }
    float total = 0;
    for (Line& l : lines) {
        while (!l.pieces.empty() && l.pieces.back()->space) {
            l.width -= l.pieces.back()->width;
            l.pieces.pop_back();
        }
        for (const Piece* p : l.pieces) {
            l.height = std::max(l.height, static_cast<float>(p->px) * 1.2f);
            l.ascent = std::max(l.ascent, p->face->atlas(p->px).ascent);
        }
        if (l.pieces.empty()) {
            // An empty line is as high as the text's first size.
            const float px = runs.empty() ? 0 : runs.front().size;
            l.height = px * 1.2f;
        }
        total += l.height;
    }
    const qel::Vec2 f = qel::anchorFraction(alignment);
    // A fraction of 0 puts the text at the area's top, 1 at its bottom. Text taller than the area
    // makes the difference negative, so at 0.5 it sticks out equally above and below.
    float y = area.y + (area.height - total) * f.y;
    for (const Line& l : lines) {
        float x = std::round(area.x + (area.width - l.width) * f.x);
        // The baseline sits a tenth of a line below the ascent, as the line's extra height is shared.
        const float baseline = std::round(y + (l.height - static_cast<float>(l.height) / 1.2f) * 0.5f + l.ascent);
        for (const Piece* p : l.pieces) {
            Face::Atlas& a = p->face->atlas(p->px);
            if (!a.texture) continue;
            int prev = 0;
            for (int cp : p->cps) {
                if (prev > 0 && cp > 0) {
                    const float scale = stbtt_ScaleForPixelHeight(&p->face->info, static_cast<float>(p->px));
                    x += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&p->face->info, prev, cp));
                }
                float px = x, py = baseline;
                stbtt_aligned_quad q;
                // Moves px on by the glyph's advance. The final 1 snaps the quad to whole pixels
                // while the pen keeps its fraction, so rounding does not add up along the line.
                stbtt_GetPackedQuad(a.chars, a.texture->width(), a.texture->height(), Face::slot(cp), &px, &py, &q, 1);
                // Whole pixels of the atlas to whole pixels of the screen: the glyph exactly as rasterised.
                const stbtt_packedchar& g = a.chars[Face::slot(cp)];
                // Spaces and glyphs with an empty box draw nothing but still move the pen.
                if (!p->space && g.x1 > g.x0)
                    out.copy(a.texture, {g.x0, g.y0, g.x1 - g.x0, g.y1 - g.y0}, {q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0}, p->color);
                x = px;
                prev = cp;
            }
        }
        y += l.height;
    }
}

}  // namespace app
