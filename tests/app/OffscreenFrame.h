#pragma once
// The window's painter and input over an offscreen SDL software renderer, for tests that look at the
// pixels of painted frames and click where those show something.

#include <SDL.h>

#include <memory>

#include "app/DesktopInput.h"
#include "app/DesktopRenderer.h"
#include "platform/image/Texture.h"
#include "platform/ui/Screen.h"

namespace qeltest {

class OffscreenFrame {
public:
    OffscreenFrame() = default;
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;
    ~OffscreenFrame() { close(); }

    // Sizes qel::Screen to the frame and opens the renderer and the painter on it; false when SDL cannot
    // (SDL_GetError says why).
    bool open(int width, int height) {
        qel::Screen::setSize(width, height);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface_) return false;
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) return false;
        painter_ = std::make_unique<app::DesktopRenderer>(renderer_);
        return true;
    }
    // The painter first: it holds textures of the renderer.
    void close() {
        painter_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        renderer_ = nullptr;
        surface_ = nullptr;
    }

    app::DesktopRenderer& painter() { return *painter_; }
    SDL_Renderer* renderer() const { return renderer_; }

    // A frame painted and read back.
    qel::Texture paint() {
        painter_->draw();
        return painter_->capture();
    }

    // One left-button event (SDL_MOUSEBUTTONDOWN or UP) at (x, y) through the window's input; `which` is
    // SDL_TOUCH_MOUSEID for the mouse events SDL makes up from a touch.
    void button(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.which = which;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
        input.feed(ev);
    }
    void click(int x, int y) {
        button(SDL_MOUSEBUTTONDOWN, x, y);
        button(SDL_MOUSEBUTTONUP, x, y);
    }

    app::DesktopInput input;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<app::DesktopRenderer> painter_;
};

}  // namespace qeltest
