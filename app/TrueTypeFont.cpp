/*
 * Rasterises glyphs with stb_truetype into one atlas per face and pixel size, and turns styled
 * text runs into glyph copies on a draw list. A layout request first looks in a two-generation
 * cache; on a miss the text is decoded, grouped into pieces, broken into lines, shrunk or cut to
 * fit, then placed glyph by glyph. Measuring needs font metrics alone, so several sizes can be
 * tried before an atlas is built. Calling endFrame after each frame's layouts is what ages layouts
 * and atlases; without it both would only grow.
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
#include <functional>
#include <span>

#include "app/DrawList.h"

namespace app {

namespace {

// Printable ASCII and Latin-1; '?' stands in for every other character.
constexpr int kFirstAscii = 32, kAsciiCount = 95, kFirstLatin = 160, kLatinCount = 96;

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
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start a
        // character. The length is checked against the end of the text before any following byte
        // is read.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) {
            out.push_back(-1);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload and each continuation byte adds six bits. For C3
        // A9, n is 2, C3 & 1F gives 3, and 3 * 64 + 41 is 233.
        int cp = n == 1 ? c : c & (0x7F >> n);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = ok && (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : -1);
        // After a bad continuation byte only the lead byte is consumed, so C3 41 yields -1 and
        // then a normal A.
        i += ok ? static_cast<std::size_t>(n) : 1;
    }
    return out;
}

}  // namespace

// One font file with its atlases. info points into data, so the bytes must stay unchanged and in
// place for as long as the face is used.
struct TrueTypeFont::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    struct Atlas {
        std::shared_ptr<qel::Texture> texture;
        stbtt_packedchar chars[kAsciiCount + kLatinCount]{};
        float ascent = 0;
        std::uint64_t lastUse = 0;
        std::size_t bytes() const { return texture ? static_cast<std::size_t>(texture->width()) * texture->height() * 4 : 0; }
    };
    std::map<int, Atlas> atlases;  // by pixel size

    static std::unique_ptr<Face> open(const std::string& path) {
        auto f = std::make_unique<Face>();
        f->data = readFile(path);
        if (f->data.empty()) return nullptr;
        const int offset = stbtt_GetFontOffsetForIndex(f->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset)) return nullptr;
        return f;
    }

    // Index into Atlas::chars, ASCII entries first. 'A' (65) gives 33, 233 gives 95 + 233 - 160 =
    // 168, and the -1 of a malformed sequence falls through to the slot of '?', 31.
    static int slot(int cp) {
        if (cp >= kFirstAscii && cp < kFirstAscii + kAsciiCount) return cp - kFirstAscii;
        if (cp >= kFirstLatin && cp < kFirstLatin + kLatinCount) return kAsciiCount + cp - kFirstLatin;
        return '?' - kFirstAscii;
    }
    // The character drawn for a code point: itself when the atlas has it, else '?'.
    static int shown(int cp) { return slot(cp) == '?' - kFirstAscii ? '?' : cp; }

    float ascent(float px) const {
        int a = 0, d = 0, g = 0;
        stbtt_GetFontVMetrics(&info, &a, &d, &g);
        return static_cast<float>(a) * stbtt_ScaleForPixelHeight(&info, px);
    }

    // Builds the atlas for a size on first request and stamps it with the frame number by which
    // endFrame judges idleness.
    Atlas& atlas(int px, std::uint64_t use) {
        auto it = atlases.find(px);
        if (it != atlases.end()) {
            it->second.lastUse = use;
            return it->second;
        }
        Atlas& a = atlases[px];
        a.lastUse = use;
        a.ascent = ascent(static_cast<float>(px));
        // Square enough for every glyph at this size; doubled until the packer fits them.
        int side = 64;
        while (side * side < (kAsciiCount + kLatinCount) * (px + 2) * (px + 2) / 2) side *= 2;
        // At 16 px the estimate above is 191 * 18 * 18 / 2 = 30942 pixels, so the first try is 256
        // by 256. A failed packing starts over in a blank buffer of twice the side. From 8192 on
        // the result is taken as it is, and characters that found no room keep an empty box, which
        // laid() does not draw.
        for (;; side *= 2) {
            std::vector<unsigned char> gray(static_cast<std::size_t>(side) * side);
            stbtt_pack_context pc;
            // If packing cannot start, the entry stays in the map without a texture, and laid()
            // passes over its pieces.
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
            if (!ok && side < 8192) continue;
            auto tex = std::make_shared<qel::Texture>(side, side);
            const std::span<std::uint8_t> px4 = tex->pixels();
            for (std::size_t i = 0; i < gray.size(); ++i) {
                px4[i * 4] = px4[i * 4 + 1] = px4[i * 4 + 2] = 255;
                px4[i * 4 + 3] = gray[i];
            }
            tex->filterMode = qel::FilterMode::Point;
            a.texture = std::move(tex);
            break;
        }
        return a;
    }

    // Pen advance of one character at `px` (the font's own metrics, as the packer places them), kerning
    // against the one before it included. Measuring needs no atlas.
    float advance(int px, int prev, int cp) const {
        const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(px));
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, shown(cp), &adv, &lsb);
        float w = scale * static_cast<float>(adv);
        // prev is 0 at the start of a piece and -1 after a malformed character; neither is kerned.
        // laid() applies the same condition, so drawn pen positions agree with the widths measured
        // here.
        if (prev > 0 && cp > 0) w += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&info, shown(prev), shown(cp)));
        return w;
    }
};

// Defined here because destroying the faces needs the complete Face type.
TrueTypeFont::~TrueTypeFont() = default;

std::unique_ptr<TrueTypeFont> TrueTypeFont::loadDefault() {
    // A non-empty QEL_FONT replaces the whole default set; if it cannot be opened the result is
    // null, with no return to the DejaVu files.
    if (const char* env = std::getenv("QEL_FONT"); env && *env) return load(env);
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    return load(dir + "DejaVuSans.ttf", dir + "DejaVuSans-Bold.ttf", dir + "DejaVuSans-Oblique.ttf");
}

std::unique_ptr<TrueTypeFont> TrueTypeFont::load(const std::string& regular, const std::string& bold,
                                                 const std::string& italic) {
    std::unique_ptr<TrueTypeFont> f(new TrueTypeFont);
    // Only the regular face is required. A bold or italic file that fails to open leaves a null
    // pointer, and face() then picks another face.
    f->regular_ = Face::open(regular);
    if (!f->regular_) return nullptr;
    f->path_ = regular;
    if (!bold.empty()) f->bold_ = Face::open(bold);
    if (!italic.empty()) f->italic_ = Face::open(italic);
    return f;
}

TrueTypeFont::Face& TrueTypeFont::face(const qel::TextRun& run) {
    // Bold wins when a run is both bold and italic; without a bold face such a run is drawn italic
    // if that face is loaded, else regular.
    if (run.bold && bold_) return *bold_;
    if (run.italic && italic_) return *italic_;
    return *regular_;
}

float TrueTypeFont::width(std::string_view text, float size) {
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

namespace {

// Pieces are words, spaces and line breaks, each of one run.
struct Piece {
    std::vector<int> cps;
    TrueTypeFont::Face* face;
    int px;
    qel::Color color;
    float width = 0;
    bool space = false, newline = false;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0, height = 0, ascent = 0;
};

constexpr const char* kEllipsis = "...";
// Texts shrink to this share of their size before they are cut short.
constexpr float kSmallestFit = 0.5f;

}  // namespace

// The text broken into lines at the area's width, at `scale` of its sizes.
static std::vector<Line> breakLines(const std::vector<qel::TextRun>& runs, float scale, float width,
                                    const std::function<TrueTypeFont::Face&(const qel::TextRun&)>& faceOf) {
    std::vector<Piece> pieces;
    for (const qel::TextRun& run : runs) {
        // Sizes are rounded after scaling, so a run of size 20 at scale 0.5 is measured and drawn
        // at 10 px; a run that rounds to 0 is left out.
        const int px = static_cast<int>(std::lround(run.size * scale));
        if (px < 1 || run.text.empty()) continue;
        TrueTypeFont::Face& f = faceOf(run);
        for (int cp : codepoints(run.text)) {
            const bool nl = cp == '\n', sp = cp == ' ' || cp == '\t';
            // Dropped, so that CR LF breaks the line once.
            if (cp == '\r') continue;
            // Characters join the last piece while kind, face, size and colour stay the same, even
            // across runs. "Go now" becomes "Go", a space and "now". A line break gets a piece of
            // its own, so two in a row leave an empty line.
            if (pieces.empty() || nl || pieces.back().newline || pieces.back().space != sp || pieces.back().face != &f ||
                pieces.back().px != px || !(pieces.back().color == run.color)) {
                pieces.push_back(Piece{{}, &f, px, run.color, 0, sp, nl});
                if (nl) continue;
            }
            const int prev = pieces.back().cps.empty() ? 0 : pieces.back().cps.back();
            pieces.back().cps.push_back(sp ? ' ' : cp);
            pieces.back().width += f.advance(px, prev, sp ? ' ' : cp);
        }
    }
    // A word that does not fit starts the next line; spaces at a break vanish.
    std::vector<Line> lines(1);
    for (Piece& p : pieces) {
        Line& line = lines.back();
        if (p.newline) {
            lines.emplace_back();
            continue;
        }
        // With a width of 100, a line of 60 plus a 5-wide space and a 40-wide word reaches 105:
        // the space is taken off and the word starts a new line. A word too wide for an empty line
        // stays there whole, and fits() then rejects the result.
        if (!p.space && !line.pieces.empty() && line.width + p.width > width + 0.5f) {
            while (!line.pieces.empty() && line.pieces.back().space) {
                line.width -= line.pieces.back().width;
                line.pieces.pop_back();
            }
            lines.emplace_back();
        }
        Line& cur = lines.back();
        // Leading spaces are kept on the first line only; on later lines they are dropped, after
        // an explicit line break too.
        if (p.space && cur.pieces.empty() && lines.size() > 1) continue;
        cur.width += p.width;
        cur.pieces.push_back(std::move(p));
    }
    // Spaces before an explicit break or at the end of the text are still there and go now, so
    // they do not shift aligned lines. Height is 1.2 times the largest size: 20 px text takes 24.
    for (Line& l : lines) {
        while (!l.pieces.empty() && l.pieces.back().space) {
            l.width -= l.pieces.back().width;
            l.pieces.pop_back();
        }
        for (const Piece& p : l.pieces) {
            l.height = std::max(l.height, static_cast<float>(p.px) * 1.2f);
            l.ascent = std::max(l.ascent, p.face->ascent(static_cast<float>(p.px)));
        }
        // An empty line is as high as the text's first size.
        if (l.pieces.empty()) l.height = (runs.empty() ? 0 : runs.front().size) * scale * 1.2f;
    }
    return lines;
}

static float heightOf(const std::vector<Line>& lines) {
    float total = 0;
    for (const Line& l : lines) total += l.height;
    return total;
}

static bool fits(const std::vector<Line>& lines, qel::Rect area) {
    if (heightOf(lines) > area.height + 0.5f) return false;
    return std::all_of(lines.begin(), lines.end(), [&](const Line& l) { return l.width <= area.width + 0.5f; });
}

// Cuts a line to the width with an ellipsis at its end.
static void cutShort(Line& l, float width) {
    // A blank line has no piece to take face, size and colour from, and stays blank.
    if (l.pieces.empty()) return;
    const Piece& last = l.pieces.back();
    // Copies the style now, because the loop below may destroy the piece that last refers to.
    Piece dots{{}, last.face, last.px, last.color, 0, false, false};
    for (int cp : codepoints(kEllipsis)) {
        dots.width += dots.face->advance(dots.px, dots.cps.empty() ? 0 : dots.cps.back(), cp);
        dots.cps.push_back(cp);
    }
    // Room for the dots is reserved: with a limit of 100 and dots 12 wide, characters go until the
    // line is at most 88.5 wide. If the dots alone are too wide, they are all that remains.
    while (!l.pieces.empty() && l.width + dots.width > width + 0.5f) {
        Piece& p = l.pieces.back();
        if (p.cps.empty() || p.space) {
            l.width -= p.width;
            l.pieces.pop_back();
            continue;
        }
        const int cp = p.cps.back();
        p.cps.pop_back();
        // Measured against the same predecessor as in breakLines, so the kerning added there is
        // taken back too.
        const float w = p.face->advance(p.px, p.cps.empty() ? 0 : p.cps.back(), cp);
        p.width -= w;
        l.width -= w;
    }
    // Gives "one..." rather than "one ..." when the cut falls after a space.
    while (!l.pieces.empty() && (l.pieces.back().space || l.pieces.back().cps.empty())) {
        l.width -= l.pieces.back().width;
        l.pieces.pop_back();
    }
    l.width += dots.width;
    l.pieces.push_back(std::move(dots));
}

const TrueTypeFont::Laid& TrueTypeFont::laid(const std::vector<qel::TextRun>& runs, qel::Rect area, qel::TextAnchor alignment) {
    Key key{runs, area, alignment};
    if (auto it = current_.find(key); it != current_.end()) return it->second;
    // A layout last used in the previous frame is moved back as a node, without copying, so it
    // survives the next endFrame.
    if (auto it = previous_.find(key); it != previous_.end()) {
        auto node = previous_.extract(it);
        return current_.insert(std::move(node)).position->second;
    }
    Laid out;
    const auto faceOf = [this](const qel::TextRun& r) -> Face& { return face(r); };
    // The largest size at which the text fits, down to half its size; past that it is cut short.
    std::vector<Line> lines = breakLines(runs, 1, area.width, faceOf);
    if (!fits(lines, area)) {
        float lo = kSmallestFit, hi = 1;
        std::vector<Line> best = breakLines(runs, lo, area.width, faceOf);
        const bool smallestFits = fits(best, area);
        if (smallestFits) {
            // Bisection in which lo always fits, hi never does, and best belongs to lo. Six
            // halvings of the range 0.5 to 1 leave a gap of about 0.008. If the limit were 0.7,
            // the tries 0.75, 0.625, 0.6875, 0.71875, 0.703 and 0.695 would settle on 0.695.
            for (int i = 0; i < 6; ++i) {
                const float mid = (lo + hi) * 0.5f;
                std::vector<Line> tryLines = breakLines(runs, mid, area.width, faceOf);
                if (fits(tryLines, area)) {
                    lo = mid;
                    best = std::move(tryLines);
                } else {
                    hi = mid;
                }
            }
        } else {
            // Whole lines while they fit in height, the last of them (and any too wide) ending in "...".
            std::vector<Line> kept;
            float h = 0;
            for (Line& l : best) {
                if (!kept.empty() && h + l.height > area.height + 0.5f) {
                    // The pixel held back keeps this line clear of the limit in the loop below, so
                    // that rounding does not earn it a second ellipsis.
                    cutShort(kept.back(), std::max(0.0f, area.width - 1));
                    break;
                }
                h += l.height;
                kept.push_back(std::move(l));
            }
            for (Line& l : kept) {
                if (l.width > area.width + 0.5f) cutShort(l, area.width);
            }
            best = std::move(kept);
        }
        lines = std::move(best);
    }
    const float total = heightOf(lines);
    const qel::Vec2 f = qel::anchorFraction(alignment);
    float y = area.y + (area.height - total) * f.y;
    // Inverted limits, so that the first glyph sets all four; if no glyph is drawn, x1 stays below
    // x0 and bounds keeps its default.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Line& l : lines) {
        float x = std::round(area.x + (area.width - l.width) * f.x);
        // The baseline sits a tenth of a line below the ascent, as the line's extra height is shared.
        const float baseline = std::round(y + (l.height - static_cast<float>(l.height) / 1.2f) * 0.5f + l.ascent);
        for (const Piece& p : l.pieces) {
            Face::Atlas& a = p.face->atlas(p.px, frame_);
            if (!a.texture) continue;
            if (std::find(out.atlases.begin(), out.atlases.end(), std::pair(p.face, p.px)) == out.atlases.end())
                out.atlases.emplace_back(p.face, p.px);
            int prev = 0;
            for (int cp : p.cps) {
                if (prev > 0 && cp > 0) {
                    const float scale = stbtt_ScaleForPixelHeight(&p.face->info, static_cast<float>(p.px));
                    x += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&p.face->info, Face::shown(prev), Face::shown(cp)));
                }
                float px = x, py = baseline;
                stbtt_aligned_quad q;
                // Moves px on by the character's advance but snaps only the quad to whole pixels;
                // x takes the unsnapped pen, so rounding does not build up along the line.
                stbtt_GetPackedQuad(a.chars, a.texture->width(), a.texture->height(), Face::slot(cp), &px, &py, &q, 1);
                // Whole pixels of the atlas to whole pixels of the screen: the glyph exactly as rasterised.
                const stbtt_packedchar& g = a.chars[Face::slot(cp)];
                if (!p.space && g.x1 > g.x0) {
                    out.glyphs.push_back({a.texture, {g.x0, g.y0, g.x1 - g.x0, g.y1 - g.y0}, {q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0}, p.color});
                    x0 = std::min(x0, q.x0), y0 = std::min(y0, q.y0), x1 = std::max(x1, q.x1), y1 = std::max(y1, q.y1);
                }
                x = px;
                prev = cp;
            }
        }
        y += l.height;
    }
    if (x1 >= x0) out.bounds = {x0, y0, x1 - x0, y1 - y0};
    return current_.emplace(std::move(key), std::move(out)).first->second;
}

qel::Rect TrueTypeFont::layout(const std::vector<qel::TextRun>& runs, qel::Rect area, qel::TextAnchor alignment,
                               DrawList& out) {
    const Laid& l = laid(runs, area, alignment);
    // A cached layout skips the placing loop in laid(), so its atlases are stamped here; otherwise
    // endFrame would count sizes still being drawn as idle.
    for (const auto& [f, px] : l.atlases) f->atlas(px, frame_);
    for (const Glyph& g : l.glyphs) out.copy(g.atlas, g.source, g.dest, g.color);
    return l.bounds;
}

void TrueTypeFont::endFrame() {
    ++frame_;
    // Layouts not asked for during a whole frame go; so do atlases unused for a while once they hold
    // more than the budget (every window size lays its texts out at sizes of its own).
    previous_ = std::move(current_);
    current_.clear();
    std::size_t bytes = 0;
    for (Face* f : {regular_.get(), bold_.get(), italic_.get()}) {
        if (!f) continue;
        for (const auto& [px, a] : f->atlases) bytes += a.bytes();
    }
    if (bytes <= kAtlasBudget) return;
    for (Face* f : {regular_.get(), bold_.get(), italic_.get()}) {
        if (!f) continue;
        // Walks the sizes upward, regular face first, rather than oldest first, and stops once the
        // total is within budget. Recently used atlases stay even if the total remains above it.
        for (auto it = f->atlases.begin(); it != f->atlases.end() && bytes > kAtlasBudget;) {
            if (frame_ - it->second.lastUse > kAtlasIdleFrames) {
                bytes -= it->second.bytes();
                it = f->atlases.erase(it);
            } else {
                ++it;
            }
        }
    }
}

std::size_t TrueTypeFont::atlasBytes() const {
    std::size_t bytes = 0;
    for (const Face* f : {regular_.get(), bold_.get(), italic_.get()}) {
        if (!f) continue;
        for (const auto& [px, a] : f->atlases) bytes += a.bytes();
    }
    return bytes;
}

// Each step multiplies before mixing, so the order of the runs counts. The colour weights keep
// opaque red (1 + 11 = 12) apart from opaque green (3 + 11 = 14).
std::size_t TrueTypeFont::KeyHash::operator()(const Key& k) const noexcept {
    std::size_t h = std::hash<float>{}(k.area.x) ^ (std::hash<float>{}(k.area.y) << 1) ^ (std::hash<float>{}(k.area.width) << 2) ^
                    (std::hash<float>{}(k.area.height) << 3) ^ (static_cast<std::size_t>(k.alignment) << 5);
    for (const qel::TextRun& r : k.runs) {
        h = h * 1099511628211ull ^ std::hash<std::string>{}(r.text);
        h = h * 1099511628211ull ^ std::hash<float>{}(r.size);
        h = h * 1099511628211ull ^ std::hash<float>{}(r.color.r + r.color.g * 3 + r.color.b * 7 + r.color.a * 11);
        h = h * 1099511628211ull ^ (r.bold ? 1 : 0) ^ (r.italic ? 2 : 0);
    }
    return h;
}

}  // namespace app
