#include "app/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <iostream>
#include <thread>
#include <memory>
#include <optional>

#include "app/AudioOutput.h"
#include "app/DataDir.h"
#include "app/Preview.h"
#include "app/DesktopInput.h"
#include "app/DesktopRenderer.h"
#include "app/HostedGame.h"
#include "app/Screenshots.h"
#include "app/AppRun.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "app/SessionTally.h"
#include "app/TimelineWriter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Timeline.h"
#include "platform/settings/Settings.h"
#include "platform/android/DialogPopup.h"
#include "platform/http/CurlTransport.h"
#include "platform/http/Http.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Screen.h"

namespace app {

namespace {

// How the window paints. With a GPU, a frame that changed is painted whole and presented. Without one
// (a virtual display, Mesa's software rasterisers) every pixel is the processor's: the window then
// paints into its own surface, where pixels stay between frames, repaints only the rectangles that
// changed and sends only those to the display. QEL_PAINT=surface or gpu chooses either.
bool paintsOnTheGpu(SDL_Renderer* renderer) {
    if (const char* mode = std::getenv("QEL_PAINT"); mode && *mode) return std::string_view(mode) != "surface";
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) return false;
    if (std::string_view(info.name).starts_with("opengl")) {
        using GetString = const unsigned char* (*)(unsigned);
        auto* getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
        const std::string gl = name ? reinterpret_cast<const char*>(name) : "";
        for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software"}) {
            if (gl.find(soft) != std::string::npos) return false;
        }
    }
    return true;
}

// The reference layout every scene's widgets are placed in.
constexpr int kReferenceWidth = 1280;
constexpr int kReferenceHeight = 720;
// A frame that took longer than this (a debugger stop, a dragged window) counts as this long.
constexpr double kMaxFrameSeconds = 0.1;
}  // namespace

std::optional<int> runDesktop(const GameOptions& options) {
    // A scenario in the window: its device, servers, ad plans and timed acts, on the wall clock.
    std::unique_ptr<ScenarioRunner> runner;
    if (!options.scenarioPath.empty()) {
        try {
            runner = std::make_unique<ScenarioRunner>(loadScenario(options.scenarioPath));
        } catch (const ScenarioError& e) {
            std::cerr << HostedGame::prefix() << "scenario " << options.scenarioPath << ": " << e.what() << "\n";
            return kExitUsage;
        }
    }
    std::optional<Preview> preview;
    if (!Preview::connectIfAsked(options, preview)) return kExitUsage;
    // SDL opens a window on a bare render node too (no display server: nobody sees it, and the run
    // would go on until killed): a window needs a display, unless a video driver is asked for by name.
    const bool driverAsked = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!driverAsked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::cerr << HostedGame::prefix() << "no display (DISPLAY and WAYLAND_DISPLAY are not set); running headless\n";
        return std::nullopt;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << HostedGame::prefix() << "no window (" << SDL_GetError() << "); running headless\n";
        return std::nullopt;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !driverAsked && (!driver || (std::string_view(driver) != "x11" && std::string_view(driver) != "wayland"))) {
        std::cerr << HostedGame::prefix() << "no window on a display (SDL chose " << (driver ? driver : "no video driver")
                  << "); running headless\n";
        SDL_Quit();
        return std::nullopt;
    }
    // 1280 x 720, or smaller on a screen without room for it (a portrait screen among them).
    int width = kReferenceWidth, height = kReferenceHeight;
    if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double fit = std::min({1.0, 0.9 * usable.w / kReferenceWidth, 0.9 * usable.h / kReferenceHeight});
        width = static_cast<int>(kReferenceWidth * fit);
        height = static_cast<int>(kReferenceHeight * fit);
    }
    SDL_Window* window = SDL_CreateWindow(HostedGame::get().windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    const bool gpu = paintsOnTheGpu(renderer);
    // Without a GPU: a software renderer on the window's own surface, made again when the window's size changes.
    auto onSurface = [window]() -> SDL_Renderer* {
        // The display's own window buffer (shared memory on X11), not one more texture of a renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        return surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    };
    if (renderer && !gpu) {
        SDL_DestroyRenderer(renderer);
        renderer = onSurface();
    }
    if (!renderer) {
        std::cerr << HostedGame::prefix() << "no window (" << SDL_GetError() << "); running headless\n";
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return std::nullopt;
    }
    // No logical size: the widgets are laid out for the real output size through their anchors.
    DesktopInput input;

    std::unique_ptr<TimelineWriter> writer;
    try {
        writer = std::make_unique<TimelineWriter>(options.timelinePath);
    } catch (const std::exception& e) {
        std::cerr << HostedGame::prefix() << e.what() << "\n";
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 2;
    }
    // The player's progress and the caches stay between runs; a scenario's stored settings never reach
    // them (a given folder, else a temporary one, as headless).
    std::unique_ptr<DataDir> data;
    try {
        data = std::make_unique<DataDir>(options.dataDir,
                                         runner ? std::nullopt : std::optional(DataDir::userDataFolder()));
    } catch (const std::exception& e) {
        std::cerr << HostedGame::prefix() << e.what() << "\n";
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 2;
    }
    qel::Timeline::global().setRetain(false);
    const auto echo = qel::Log::echoLevel();
    qel::Log::setEchoLevel(options.logLevel);
    qel::Engine& engine = qel::Engine::instance();
    const std::uint64_t seed =
        runner && !options.seedGiven ? runner->scenario().seed.value_or(options.seed) : options.seed;
    // The summary's first block, as a headless run's: it listens from the run's start.
    std::optional<SessionTally> tally;
    if (options.summary) tally.emplace();
    AppRun::start(seed, [&data, &runner, &engine, &preview] {
        if (runner)
            runner->install(*data, [&engine] { return engine.realTime(); });
        else
            data->install();
        // The maker's hosts go to the preview server, whatever the scenario routes.
        if (preview) qel::Http::setTransport(preview->transport());
    });
    input.updateMapping(window, renderer);
    auto painter = std::make_unique<DesktopRenderer>(renderer);
    painter->setShowTestingAids(options.showFps);
    if (!painter->trueType()) qel::Log::warning("no TrueType font found (fonts-dejavu-core); texts use the bitmap font");
    // The player answers the native dialogs on screen; ads and dialogs drawn over the game take presses first.
    qel::DialogPopup::setHostAnswers(true);
    input.overlay = [&painter](qel::Vec2 p) { return painter->ads().press(p); };
    auto shots = std::make_unique<Screenshots>(options.screenshots);
    auto audio = std::make_unique<AudioOutput>();

    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline = Clock::now();
    // A run length given on the command line ends the window too (scripts, tests); otherwise the player does.
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(options.seconds));
    while (running && !engine.quitRequested() && (!options.secondsGiven || Clock::now() < end)) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) running = false;
            // F2 opens and closes the inspector; the game never hears it.
            if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F2) {
                if (!ev.key.repeat) painter->inspector().toggle();
                continue;
            }
            if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_EXPOSED) painter->invalidate();
            // Focus lost pauses the game and silences it, the voices held where they are.
            if (ev.type == SDL_WINDOWEVENT && (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                               ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)) {
                const bool lost = ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
                engine.pause(lost);
                if (audio) audio->setPaused(lost);
            }
            if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                if (!gpu) {
                    SDL_Renderer* fresh = onSurface();
                    if (fresh) {
                        painter->setRenderer(fresh);
                        SDL_DestroyRenderer(renderer);
                        renderer = fresh;
                    }
                }
                input.updateMapping(window, renderer);
            }
            input.feed(ev);
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::min(kMaxFrameSeconds, static_cast<double>(now - last) / frequency);
        last = now;
        if (runner) runner->beforeFrame();
        // The readouts for testing are made only in frames that show them (--show-fps, the inspector).
        qel::Gui::showTestingAids(painter->showTestingAids());
        engine.frame(dt);
        // A window's run is watched as it goes (the play-through reads it).
        writer->flush();

        // A frame that shows what the last one showed is neither painted nor presented.
        const bool shot = shots->afterFrame(engine.realTime(), painter.get());
        if (gpu) {
            if (painter->drawIfChanged() || shot) SDL_RenderPresent(renderer);
        } else {
            std::vector<SDL_Rect> changed = painter->paintChanges();
            // A screenshot painted the whole surface.
            if (shot) changed = {SDL_Rect{0, 0, qel::Screen::width(), qel::Screen::height()}};
            if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window, changed.data(), static_cast<int>(changed.size()));
        }

        // The engine's target frame rate holds with or without vsync.
        const int fps = engine.targetFrameRate() > 0 ? engine.targetFrameRate() : 60;
        deadline += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        const Clock::time_point woke = Clock::now();
        if (deadline < woke - std::chrono::milliseconds(100)) deadline = woke;  // fell behind: start afresh
        std::this_thread::sleep_until(deadline);
    }
    engine.quit();
    audio.reset();
    const std::vector<std::string> shotProblems = shots->problems();
    for (const std::string& p : shotProblems) std::cerr << HostedGame::prefix() << p << "\n";

    const std::optional<RunTally> digest = tally ? std::optional(tally->finish(engine.realTime())) : std::nullopt;
    const std::optional<std::string> written = writer->finish();
    if (digest) std::cout << digest->text() << writer->summary();
    writer.reset();
    engine.newRun(seed);
    // Close the database before a temporary folder goes.
    qel::Settings::setStore(nullptr);
    input.overlay = nullptr;
    shots.reset();
    painter.reset();  // its textures belong to the renderer
    qel::DialogPopup::setHostAnswers(false);
    qel::Timeline::global().setRetain(true);
    qel::Log::setEchoLevel(echo);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (written) {
        std::cerr << HostedGame::prefix() << *written << "\n";
        return kExitOutputFailed;
    }
    if (!shotProblems.empty()) return kExitOutputFailed;
    if (runner && runner->failedActions()) {
        std::cerr << HostedGame::prefix() << runner->failedActions() << " of " << runner->scenario().actions.size()
                  << " scenario actions could not be carried out\n";
        return kExitActionsFailed;
    }
    return 0;
}

}  // namespace app
