#include "platform/ui/RichText.h"

#include <array>
#include <cstddef>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace qel {

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgba;
};

constexpr std::array<NamedColor, 23> kNamedColors{{
    {"aqua", 0x00ffffff},   {"black", 0x000000ff},  {"blue", 0x0000ffff},     {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},   {"gray", 0x808080ff},   {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff}, {"navy", 0x000080ff},    {"olive", 0x808000ff},
    {"orange", 0xffa500ff}, {"purple", 0x800080ff}, {"red", 0xff0000ff},      {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},   {"white", 0xffffffff},  {"yellow", 0xffff00ff},
}};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> parseColor(std::string_view v) {
    if (v.empty()) return std::nullopt;
    if (v[0] != '#') {
        for (const NamedColor& n : kNamedColors)
            if (n.name == v) return Color::hex(n.rgba);
        return std::nullopt;
    }
    v.remove_prefix(1);
    // #RGB and #RGBA repeat each digit; the alpha is opaque unless given.
    const bool shortForm = v.size() == 3 || v.size() == 4;
    if (!shortForm && v.size() != 6 && v.size() != 8) return std::nullopt;
    std::uint32_t rgba = 0;
    int channels = 0;
    for (std::size_t i = 0; i < v.size(); i += shortForm ? 1 : 2) {
        const int hi = hexDigit(v[i]);
        const int lo = shortForm ? hi : hexDigit(v[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        rgba = (rgba << 8) | static_cast<std::uint32_t>(hi * 16 + lo);
        ++channels;
    }
    if (channels == 3) rgba = (rgba << 8) | 0xff;
    return Color::hex(rgba);
}

std::optional<float> parseSize(std::string_view v) {
    float size = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
    if (ec != std::errc{} || end != v.data() + v.size() || !std::isfinite(size) || size < 0) return std::nullopt;
    return size;
}

// One open tag: its name and, for size and color, the value it sets.
struct OpenTag {
    std::string_view name;
    float size = 0;
    Color color;
};

// A tag read from between '<' and '>': what it opens, or the name it closes.
struct Tag {
    bool closing = false;
    OpenTag open;
};

std::optional<Tag> readTag(std::string_view body) {
    Tag tag;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        tag.open.name = body.substr(1);
        if (tag.open.name == "b" || tag.open.name == "i" || tag.open.name == "size" || tag.open.name == "color") return tag;
        return std::nullopt;
    }
    if (body == "b" || body == "i") {
        tag.open.name = body;
        return tag;
    }
    const std::size_t eq = body.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    tag.open.name = body.substr(0, eq);
    std::string_view value = body.substr(eq + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (tag.open.name == "size") {
        const auto size = parseSize(value);
        if (!size) return std::nullopt;
        tag.open.size = *size;
        return tag;
    }
    if (tag.open.name == "color") {
        const auto color = parseColor(value);
        if (!color) return std::nullopt;
        tag.open.color = *color;
        return tag;
    }
    return std::nullopt;
}

// The tags open at a point of the text. A closing tag closes the latest open tag of its name and leaves the
// others open, so sizes and colours are stacks of their own (closing one brings back the one before) and
// bold and italic are counts.
class OpenTags {
public:
    OpenTags(float size, Color color) : size_(size), color_(color) {}

    void open(const OpenTag& t) {
        if (t.name == "b") ++bold_;
        if (t.name == "i") ++italic_;
        if (t.name == "size") sizes_.push_back(t.size);
        if (t.name == "color") colors_.push_back(t.color);
    }
    // False when no tag of that name is open.
    bool close(std::string_view name) {
        if (name == "b" && bold_ > 0) {
            --bold_;
        } else if (name == "i" && italic_ > 0) {
            --italic_;
        } else if (name == "size" && !sizes_.empty()) {
            sizes_.pop_back();
        } else if (name == "color" && !colors_.empty()) {
            colors_.pop_back();
        } else {
            return false;
        }
        return true;
    }
    TextRun style() const {
        TextRun r;
        r.size = sizes_.empty() ? size_ : sizes_.back();
        r.color = colors_.empty() ? color_ : colors_.back();
        r.bold = bold_ > 0;
        r.italic = italic_ > 0;
        return r;
    }

private:
    float size_;
    Color color_;
    std::size_t bold_ = 0, italic_ = 0;
    std::vector<float> sizes_;
    std::vector<Color> colors_;
};

// Walks the markup and hands each piece of text with the style in force to `emit`.
template <typename Emit>
void walk(std::string_view markup, float size, Color color, Emit&& emit) {
    OpenTags open(size, color);
    std::size_t i = 0;
    while (i < markup.size()) {
        const std::size_t lt = markup.find('<', i);
        if (lt == std::string_view::npos) {
            emit(open.style(), markup.substr(i));
            break;
        }
        if (lt > i) emit(open.style(), markup.substr(i, lt - i));
        const std::size_t gt = markup.find_first_of("<>", lt + 1);
        std::optional<Tag> tag;
        if (gt != std::string_view::npos && markup[gt] == '>') tag = readTag(markup.substr(lt + 1, gt - lt - 1));
        if (tag && tag->closing) {
            if (!open.close(tag->open.name)) tag.reset();  // nothing of its name open: it is text
        } else if (tag) {
            open.open(tag->open);
        }
        if (tag) {
            i = gt + 1;
        } else {
            // Not a tag: the '<' is text, and reading goes on right after it.
            emit(open.style(), markup.substr(lt, 1));
            i = lt + 1;
        }
    }
}

}  // namespace

std::vector<TextRun> RichText::parse(std::string_view markup, float size, Color color) {
    std::vector<TextRun> runs;
    walk(markup, size, color, [&runs](TextRun style, std::string_view piece) {
        if (piece.empty()) return;
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.size == style.size && last.color == style.color && last.bold == style.bold && last.italic == style.italic) {
                last.text += piece;
                return;
            }
        }
        style.text = std::string(piece);
        runs.push_back(std::move(style));
    });
    return runs;
}

std::string RichText::plain(std::string_view markup) {
    std::string out;
    walk(markup, 0, Color::white(), [&out](const TextRun&, std::string_view piece) { out += piece; });
    return out;
}

}  // namespace qel
