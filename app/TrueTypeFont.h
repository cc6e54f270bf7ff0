#pragma once
// Text in a TrueType font (stb_truetype) for the window: the regular, bold and oblique faces of one
// family, each rasterised per pixel size into an atlas texture, and a layout that wraps styled runs
// (RichText.h) at a rectangle's width and aligns them as TextLayout does with the bitmap font. Text
// fits its rectangle: what would overflow it is laid out smaller, down to half its size, and past that
// cut short with "...". Characters outside Latin-1 show as '?'.
//
// A layout is kept while it is asked for frame after frame; atlases beyond a memory budget go once
// they have been unused for a while (each window size lays texts out at sizes of its own).
//
//   auto font = app::TrueTypeFont::loadDefault();       // null when no font file is installed
//   if (font) font->layout(runs, rect, qel::TextAnchor::MiddleCenter, drawList);
//   font->endFrame();                                   // once per painted frame

#include <SDL.h>

#include <cstdint>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/image/Texture.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

namespace app {

class DrawList;

class TrueTypeFont {
public:
    // The installed DejaVu Sans (fonts-dejavu-core), or the regular face named by $QEL_FONT; null when
    // the regular face cannot be read. A missing bold or oblique face falls back on the regular one.
    static std::unique_ptr<TrueTypeFont> loadDefault();
    static std::unique_ptr<TrueTypeFont> load(const std::string& regular, const std::string& bold = {},
                                              const std::string& italic = {});
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    // Lines 1.2 font sizes apart, as the bitmap font's. Returns the bounds of the glyphs drawn.
    qel::Rect layout(const std::vector<qel::TextRun>& runs, qel::Rect area, qel::TextAnchor alignment, DrawList& out);
    void endFrame();
    std::size_t atlasBytes() const;
    static constexpr std::size_t kAtlasBudget = std::size_t{48} << 20;
    static constexpr std::uint64_t kAtlasIdleFrames = 120;
    // Width in pixels of one line of `text` in the regular face.
    float width(std::string_view text, float size);
    const std::string& path() const { return path_; }

    struct Face;

private:
    struct Glyph {
        std::shared_ptr<const qel::Texture> atlas;
        SDL_Rect source;
        SDL_FRect dest;
        qel::Color color;
    };
    struct Laid {
        std::vector<Glyph> glyphs;
        qel::Rect bounds;
        std::vector<std::pair<Face*, int>> atlases;  // the faces and pixel sizes the glyphs come from
    };
    struct Key {
        std::vector<qel::TextRun> runs;
        qel::Rect area;
        qel::TextAnchor alignment;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };

    TrueTypeFont() = default;
    Face& face(const qel::TextRun& run);
    const Laid& laid(const std::vector<qel::TextRun>& runs, qel::Rect area, qel::TextAnchor alignment);
    std::unordered_map<Key, Laid, KeyHash> current_, previous_;
    std::uint64_t frame_ = 0;
    std::string path_;
    std::unique_ptr<Face> regular_, bold_, italic_;
};

}  // namespace app
