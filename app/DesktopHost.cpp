#include "app/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include "app/DataDir.h"
#include "app/DesktopRenderer.h"
#include "app/AppRun.h"
#include "app/TimelineWriter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Timeline.h"
#include "platform/input/Input.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Ui.h"

namespace app {

namespace {
// The reference layout every scene's widgets are placed in.
constexpr int kReferenceWidth = 1280;
constexpr int kReferenceHeight = 720;
// A frame that took longer than this (a debugger stop, a dragged window) counts as this long.
constexpr double kMaxFrameSeconds = 0.1;

std::optional<qel::KeyCode> keyOf(SDL_Keycode k) {
    using qel::KeyCode;
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return std::nullopt;
    }
}

int mouseButtonOf(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Window coordinates to output pixels (they differ on high-density displays).
struct PixelMapping {
    float sx = 1, sy = 1;
    void update(SDL_Window* w, SDL_Renderer* r) {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (SDL_GetRendererOutputSize(r, &ow, &oh) != 0 || ww <= 0 || wh <= 0) return;
        sx = static_cast<float>(ow) / static_cast<float>(ww);
        sy = static_cast<float>(oh) / static_cast<float>(wh);
        qel::Screen::setSize(ow, oh);
    }
    // Screen pixels with y down (widgets, immediate mode).
    qel::Vec2 screen(int x, int y) const { return {static_cast<float>(x) * sx, static_cast<float>(y) * sy}; }
    // Input's convention: y up.
    static qel::Vec2 input(qel::Vec2 p) { return {p.x, static_cast<float>(qel::Screen::height()) - p.y}; }
};

// Mouse and keyboard into Input; the left button also acts as finger 0 and presses widgets.
void feed(const SDL_Event& ev, const PixelMapping& px) {
    switch (ev.type) {
        case SDL_MOUSEMOTION: {
            const qel::Vec2 p = PixelMapping::input(px.screen(ev.motion.x, ev.motion.y));
            qel::Input::setMousePosition(p);
            if (ev.motion.state & SDL_BUTTON_LMASK) qel::Input::moveTouch(0, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = mouseButtonOf(ev.button.button);
            if (b < 0) break;
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            const qel::Vec2 s = px.screen(ev.button.x, ev.button.y);
            qel::Input::setMousePosition(PixelMapping::input(s));
            qel::Input::setMouseButton(b, down);
            if (b != 0) break;
            if (down) {
                qel::Input::beginTouch(0, PixelMapping::input(s));
                qel::Ui::clickAt(s);
                qel::Gui::click(s);
            } else {
                qel::Input::endTouch(0);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            qel::Input::addScroll({static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)});
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (ev.key.repeat) break;
            if (auto k = keyOf(ev.key.keysym.sym)) qel::Input::setKey(*k, ev.type == SDL_KEYDOWN);
            break;
        default: break;
    }
}
}  // namespace

std::optional<int> runDesktop(const GameOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "qel-game: no window (" << SDL_GetError() << "); running headless\n";
        return std::nullopt;
    }
    SDL_Window* window = SDL_CreateWindow("QEL Target Shooter", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kReferenceWidth, kReferenceHeight, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::cerr << "qel-game: no window (" << SDL_GetError() << "); running headless\n";
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return std::nullopt;
    }
    // No logical size: the widgets are laid out for the real output size through their anchors.
    PixelMapping pixels;

    std::unique_ptr<TimelineWriter> writer;
    try {
        writer = std::make_unique<TimelineWriter>(options.timelinePath);
    } catch (const std::exception& e) {
        std::cerr << "qel-game: " << e.what() << "\n";
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 2;
    }
    // The player's progress and the caches stay between runs.
    std::unique_ptr<DataDir> data;
    try {
        data = std::make_unique<DataDir>(options.dataDir, DataDir::userDataFolder());
    } catch (const std::exception& e) {
        std::cerr << "qel-game: " << e.what() << "\n";
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 2;
    }
    qel::Timeline::global().setRetain(false);
    const auto echo = qel::Log::echoLevel();
    qel::Log::setEchoLevel(options.logLevel);
    AppRun::start(options.seed, [&data] { data->install(); });
    qel::Engine& engine = qel::Engine::instance();
    pixels.update(window, renderer);
    auto painter = std::make_unique<DesktopRenderer>(renderer);

    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    while (running && !engine.quitRequested()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) running = false;
            if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.pause(true);
            if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.pause(false);
            if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) pixels.update(window, renderer);
            feed(ev, pixels);
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::min(kMaxFrameSeconds, static_cast<double>(now - last) / frequency);
        last = now;
        engine.frame(dt);

        painter->draw();
        SDL_RenderPresent(renderer);
    }
    engine.quit();

    const std::optional<std::string> written = writer->finish();
    if (options.summary) std::cout << writer->summary();
    writer.reset();
    engine.newRun(options.seed);
    painter.reset();  // its textures belong to the renderer
    qel::Timeline::global().setRetain(true);
    qel::Log::setEchoLevel(echo);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (written) {
        std::cerr << "qel-game: " << *written << "\n";
        return kExitOutputFailed;
    }
    return 0;
}

}  // namespace app
