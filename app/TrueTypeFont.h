#pragma once
// Text in a TrueType font (stb_truetype) for the window: the regular, bold and oblique faces of one
// family, each rasterised per pixel size into an atlas texture once, and a layout that wraps styled
// runs (RichText.h) at a rectangle's width and aligns them as TextLayout does with the bitmap font.
// Characters outside Latin-1 show as '?'.
//
//   auto font = app::TrueTypeFont::loadDefault();       // null when no font file is installed
//   if (font) font->layout(runs, rect, qel::TextAnchor::MiddleCenter, drawList);

#include <map>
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

    // Lines 1.2 font sizes apart, as the bitmap font's.
    void layout(const std::vector<qel::TextRun>& runs, qel::Rect area, qel::TextAnchor alignment, DrawList& out);
    // Width in pixels of one line of `text` in the regular face.
    float width(std::string_view text, float size);
    const std::string& path() const { return path_; }

    struct Face;

private:
    TrueTypeFont() = default;
    Face& face(const qel::TextRun& run);
    std::string path_;
    std::unique_ptr<Face> regular_, bold_, italic_;
};

}  // namespace app
