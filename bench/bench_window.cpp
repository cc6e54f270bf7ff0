// The window's own CPU per frame at 1280 x 720: walking the scene and building the frame's draw list
// (world, widgets, immediate mode, ads, text layout in the TrueType font) and hashing it, for the main
// menu and for level 1 in play, beside SDL's software rasteriser painting the same list. Target: the
// build at most 1 ms; the ratio to the rasteriser shows how much of a painted frame is ours.
//
// BM_WindowFrame is the window's whole loop as it runs without a GPU: a game frame, then the repaint of
// only what changed into a software surface. Its counter core_share is the share of one core that
// loop takes at 60 frames a second (a frame's time over 1/60 s). Targets for the main menu with its
// turning props, GIF slot and icon strip: at most 0.05 at 1280 x 720 and 0.10 at 1920 x 1080.
// BM_LaunchScreenFrame plays the built-in launch headless (its servers: the splash's native panel, the
// menu's GIF slot and icon strip filled as a player sees them) and measures the same loop over five
// seconds of the splash with its native panel and of the main menu once its prompts are closed.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/DataDir.h"
#include "app/DesktopRenderer.h"
#include "app/HeadlessSession.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "app/TargetShooter.h"
#include "SceneEntry.h"

namespace {

// A software renderer on a surface of its own, as the window paints without a GPU; null renderer when
// SDL cannot make one.
struct SoftwareTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SoftwareTarget(int width, int height)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
    ~SoftwareTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;
};

// At 1280 x 720 unless a window size is given.
void enter(const char* scene, bool play, int width = 1280, int height = 720) {
    qelbench::enterScene(scene, play, [width, height] { qel::Screen::setSize(width, height); });
}

void BM_BuildFrame(benchmark::State& state, const char* scene, bool play) {
    enter(scene, play);
    app::DesktopRenderer painter(nullptr);  // building never touches the renderer
    std::size_t batches = 0;
    for (auto _ : state) {
        const app::DrawList& list = painter.build();
        benchmark::DoNotOptimize(list.hash());
        batches = list.batches().size();
    }
    state.counters["batches"] = static_cast<double>(batches);
    qel::Engine::instance().newRun(1);
}

void BM_RasteriseFrame(benchmark::State& state, const char* scene, bool play) {
    enter(scene, play);
    SoftwareTarget target(1280, 720);
    SDL_Renderer* renderer = target.renderer;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    {
        app::DesktopRenderer painter(renderer);
        for (auto _ : state) painter.draw();  // build and paint: the rasteriser's share is the difference
    }
    qel::Engine::instance().newRun(1);
}

void BM_WindowFrame(benchmark::State& state, const char* scene, bool play, int width, int height) {
    enter(scene, play, width, height);
    SoftwareTarget target(width, height);
    SDL_Renderer* renderer = target.renderer;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    std::size_t repainted = 0;
    {
        app::DesktopRenderer painter(renderer);
        painter.paintChanges();
        for (auto _ : state) {
            qel::Engine::instance().frame(qelbench::kStep);
            for (const SDL_Rect& r : painter.paintChanges()) repainted += static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h);
        }
    }
    // 60 x the time of a frame: the share of one core at 60 frames a second.
    state.counters["core_share"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["repainted_px"] = benchmark::Counter(static_cast<double>(repainted), benchmark::Counter::kAvgIterations);
    qel::Engine::instance().newRun(1);
}

// One launch, the game's frames and the painter's repaints timed over [from, from + 5 s) of its clock.
void BM_LaunchScreenFrame(benchmark::State& state, double from, int width, int height) {
    app::useTargetShooter();
    SoftwareTarget target(width, height);
    SDL_Renderer* renderer = target.renderer;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("qel-bench-window-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    double spent = 0;
    std::size_t frames = 0, repainted = 0;
    for (auto _ : state) {
        app::Scenario scenario = app::ScenarioRunner::defaultLaunch(QEL_LAUNCH_DIR);
        // The menu's prompts closed as a player closes them (a phone's back key).
        for (double at : {45.0, 46.0}) {
            app::Scenario::Action a;
            a.kind = app::Scenario::Action::Kind::Key;
            a.key = qel::KeyCode::Escape;
            a.at = at;
            a.realTime = true;
            scenario.actions.push_back(a);
        }
        auto data = app::DataDir::temporaryIn(scratch);
        std::unique_ptr<app::DesktopRenderer> painter;
        auto last = std::chrono::steady_clock::now();
        app::SessionHooks hooks;
        hooks.afterFrame = [&] {
            qel::Screen::setSize(width, height);
            if (!painter) {
                painter = std::make_unique<app::DesktopRenderer>(renderer);
                painter->paintChanges();
            }
            const double t = qel::Engine::instance().realTime();
            std::size_t px = 0;
            // Every frame, as the window does: a repaint only of what changed.
            for (const SDL_Rect& r : painter->paintChanges()) px += static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h);
            const auto now = std::chrono::steady_clock::now();
            if (t >= from && t < from + 5) {
                spent += std::chrono::duration<double>(now - last).count();
                ++frames;
                repainted += px;
            }
            last = now;
        };
        app::HeadlessSession::run(std::move(scenario), 1, {from + 5, 60}, *data, hooks);
        painter.reset();
        qel::Engine::instance().newRun(1);
    }
    std::filesystem::remove_all(scratch);
    // The loop's time per frame over 1/60 s: its share of one core at 60 frames a second.
    if (frames > 0) {
        state.counters["core_share"] = spent / static_cast<double>(frames) * 60;
        state.counters["repainted_px"] = static_cast<double>(repainted) / static_cast<double>(frames);
    }
}

BENCHMARK_CAPTURE(BM_BuildFrame, MainMenu, "Main_Scene", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildFrame, Level1, "Game_Scene", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RasteriseFrame, MainMenu, "Main_Scene", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RasteriseFrame, Level1, "Game_Scene", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WindowFrame, MainMenu720, "Main_Scene", false, 1280, 720)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WindowFrame, MainMenu1080, "Main_Scene", false, 1920, 1080)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WindowFrame, Level1Still720, "Game_Scene", true, 1280, 720)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LaunchScreenFrame, SplashNative720, 6.0, 1280, 720)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_LaunchScreenFrame, SplashNative1080, 6.0, 1920, 1080)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_LaunchScreenFrame, MainMenuGifs720, 50.0, 1280, 720)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_LaunchScreenFrame, MainMenuGifs1080, 50.0, 1920, 1080)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return qelbench::runBenchmarks(argc, argv); }
