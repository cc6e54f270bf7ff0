// The window's own CPU per frame at 1280 x 720: walking the scene and building the frame's draw list
// (world, widgets, immediate mode, ads, text layout in the TrueType font) and hashing it, for the main
// menu and for level 1 in play, beside SDL's software rasteriser painting the same list. Target: the
// build at most 1 ms; the ratio to the rasteriser shows how much of a painted frame is ours.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

#include "app/DesktopRenderer.h"
#include "SceneEntry.h"

namespace {


void enter(const char* scene, bool play) { qelbench::enterScene(scene, play); }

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
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    {
        app::DesktopRenderer painter(renderer);
        for (auto _ : state) painter.draw();  // build and paint: the rasteriser's share is the difference
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    qel::Engine::instance().newRun(1);
}

BENCHMARK_CAPTURE(BM_BuildFrame, MainMenu, "Main_Scene", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildFrame, Level1, "Game_Scene", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RasteriseFrame, MainMenu, "Main_Scene", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RasteriseFrame, Level1, "Game_Scene", true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
