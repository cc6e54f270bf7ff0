#pragma once
// Paints one frame of the window: the world from the player's camera (WorldPainter), the loaded
// scenes' widgets (in hierarchy order, later on top), the frame's immediate-mode commands, the ads the
// sandbox has on screen (AdOverlay) and, when open, the inspector; at qel::Screen's size in output
// pixels. The frame is built as a DrawList first and then submitted to the SDL renderer. Text is drawn
// in the TrueType font when one was found, otherwise in the built-in bitmap font. Textures are uploaded
// once and kept while their qel::Texture lives; a texture whose pixels change must be a new Texture
// object to be uploaded again.
//
//   app::DesktopRenderer painter(sdlRenderer);          // the installed TrueType font, if any
//   engine.frame(dt);
//   if (painter.drawIfChanged()) SDL_RenderPresent(sdlRenderer);
//   qel::Texture shot = painter.capture();

#include <SDL.h>

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/AdOverlay.h"
#include "app/DrawList.h"
#include "app/Inspector.h"
#include "app/TrueTypeFont.h"
#include "app/WorldPainter.h"
#include "platform/engine/Math.h"
#include "platform/image/Texture.h"
#include "platform/ui/Color.h"
#include "platform/ui/Gui.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

namespace qel {
class GameObject;
class Selectable;
class Text;
}  // namespace qel

struct SDL_Renderer;
struct SDL_Texture;

namespace app {

class DesktopRenderer {
public:
    explicit DesktopRenderer(SDL_Renderer* renderer);
    // With this font; null draws every text in the bitmap font.
    DesktopRenderer(SDL_Renderer* renderer, std::unique_ptr<TrueTypeFont> font);
    ~DesktopRenderer();
    DesktopRenderer(const DesktopRenderer&) = delete;
    DesktopRenderer& operator=(const DesktopRenderer&) = delete;

    // Builds the frame and paints it (clears first, does not present).
    void draw();
    // Builds the frame and paints it only when it differs from the last one painted; true when painted.
    bool drawIfChanged();
    // Builds the frame and repaints only where it differs from the last one painted, into a renderer
    // whose pixels stay between frames (a window surface, a software surface): the rectangles repainted,
    // none when the frame shows what the last one did. The first paint, a new size or invalidate()
    // repaint the whole of it.
    std::vector<SDL_Rect> paintChanges();
    // Where the frame just built differs from the last one painted (whole-pixel rectangles; the whole
    // screen when more than half of it changed).
    std::vector<SDL_Rect> changedAreas() const;
    // Paints into another renderer from now on (the window's surface was made again); every texture is
    // uploaded anew and the next paint is whole.
    void setRenderer(SDL_Renderer* renderer);
    // The next drawIfChanged paints whatever it builds (the window's pixels were lost).
    void invalidate() { painted_ = false; }
    // Builds the frame's draw list without painting it.
    const DrawList& build();
    // What the renderer holds now, as RGBA8 pixels (empty when it cannot be read).
    qel::Texture capture() const;

    // What a frame that is not painted must still see (targets breaking); for painters that paint rarely.
    void observe() { world_.trackBreaks(); }

    AdOverlay& ads() { return ads_; }
    Inspector& inspector() { return inspector_; }
    bool trueType() const { return font_ != nullptr; }

    // Text as this renderer draws it, into `out` (the overlays' texts go through here too); returns the
    // bounds of the glyphs drawn.
    qel::Rect text(DrawList& out, const std::vector<qel::TextRun>& runs, qel::Rect area, qel::TextAnchor alignment);
    qel::Rect text(DrawList& out, std::string_view s, float fontSize, qel::Rect area, qel::TextAnchor alignment, qel::Color c);
    // A text widget's runs at the screen's scale, tinted.
    static std::vector<qel::TextRun> runsOf(const qel::Text& txt, float scale, qel::Color tint);
    // Testing aids (the frame-rate readout): drawn while the inspector is open or when the host asks.
    void setShowTestingAids(bool on) { testingAids_ = on; }
    bool showTestingAids() const { return testingAids_ || inspector_.isOpen(); }
    // Where the screen's own immediate-mode drawing goes in the draw order: before its first open modal
    // panel or the first widget of a scene opened over it.
    static std::size_t overlayStart(const std::vector<qel::GameObject*>& order);

private:
    // Its frames' immediate-mode commands are recorded while it lives.
    qel::Gui::Painter guiPainter_;
    struct Cached {
        std::weak_ptr<const qel::Texture> source;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;  // of the pixels uploaded
    };
    // A batch as it was painted.
    struct Shown {
        std::uint64_t hash;
        qel::Rect bounds;
        bool operator==(const Shown&) const = default;
    };
    void submitBatch(const DrawBatch& b);
    void remember();
    SDL_Texture* upload(const std::shared_ptr<const qel::Texture>& texture);
    void evictDead();
    void submit();
    void drawWidgets(float scale);
    void drawGui();
    void drawHold(qel::Rect rect, const qel::Selectable& sel, float scale);

    SDL_Renderer* renderer_;
    std::unique_ptr<TrueTypeFont> font_;
    std::unordered_map<const qel::Texture*, Cached> cache_;
    DrawList list_;
    WorldPainter world_;
    AdOverlay ads_;
    Inspector inspector_;
    std::vector<Shown> shown_;
    std::uint64_t lastHash_ = 0;
    int lastWidth_ = 0, lastHeight_ = 0;
    bool painted_ = false;
    bool testingAids_ = false;
};

}  // namespace app
