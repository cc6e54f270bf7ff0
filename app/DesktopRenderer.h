#pragma once
// Paints the loaded scenes' widgets (in hierarchy order, later on top) and then the frame's
// immediate-mode commands into an SDL renderer, at qel::Screen's size in output pixels. Textures are
// uploaded once and kept while their qel::Texture lives; a texture whose pixels change must be a new
// Texture object to be uploaded again.
//
//   app::DesktopRenderer painter(sdlRenderer);
//   engine.frame(dt);
//   painter.draw();                       // clears, paints, does not present
//   qel::Texture shot = painter.capture();

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/image/Texture.h"
#include "platform/ui/Color.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace app {

class DesktopRenderer {
public:
    explicit DesktopRenderer(SDL_Renderer* renderer);
    ~DesktopRenderer();
    DesktopRenderer(const DesktopRenderer&) = delete;
    DesktopRenderer& operator=(const DesktopRenderer&) = delete;

    void draw();
    // What the renderer holds now, as RGBA8 pixels (empty when it cannot be read).
    qel::Texture capture() const;

private:
    struct Cached {
        std::weak_ptr<const qel::Texture> source;
        SDL_Texture* texture = nullptr;
    };
    SDL_Texture* upload(const std::shared_ptr<const qel::Texture>& texture);
    void evictDead();
    void fill(qel::Rect r, qel::Color c);
    void blit(const std::shared_ptr<const qel::Texture>& texture, qel::Rect source, qel::Rect dest, qel::Color tint);
    void text(std::string_view s, float fontSize, qel::Rect area, qel::TextAnchor alignment, qel::Color c);
    void text(const std::vector<qel::TextRun>& runs, qel::Rect area, qel::TextAnchor alignment);
    void drawWidgets();
    void drawGui();

    SDL_Renderer* renderer_;
    std::unordered_map<const qel::Texture*, Cached> cache_;
};

}  // namespace app
