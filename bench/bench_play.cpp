// How many virtual seconds of play one CPU second runs, headless at 60 frames per second: the main
// menu, level 1 in play and a mission screen in play (enemies walking, spawners, trigger zones, moving
// props), beside an idle scene of one object in the same run (what the engine's frame alone costs here).
// The menu runs after the levels, in a process that has stepped physics, as a game's does.
// Each iteration enters the screen afresh (not timed) and then runs 20 s of it, timed by this thread's
// CPU clock. Targets: level play at least 100,000 virtual seconds per CPU second, the menu 220,000.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <memory>

#include "SceneEntry.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/http/Http.h"
#include "platform/http/SimulatedTransport.h"

namespace {

using qelbench::kStep;
constexpr int kFramesTimed = 20 * 60;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// No request leaves the process: pictures are read from the asset folder, anything else fails as an
// unknown host, as in a headless run; caches go to the benchmark's own folder.
void enter(const char* scene, bool play) {
    qelbench::enterScene(scene, play, [] {
        qel::Engine& engine = qel::Engine::instance();
        qel::Http::setTransport(std::make_unique<qel::SimulatedTransport>([&engine] { return engine.realTime(); }));
    });
}

void report(benchmark::State& state, double cpu) {
    if (cpu > 0) state.counters["sim_s_per_cpu_s"] = static_cast<double>(state.iterations()) * kFramesTimed * kStep / cpu;
}

void BM_PlaySimulatedSeconds(benchmark::State& state, const char* scene, bool play) {
    double cpu = 0;
    for (auto _ : state) {
        enter(scene, play);
        const double from = threadCpuSeconds();
        for (int i = 0; i < kFramesTimed; ++i) qel::engine().frame(kStep);
        const double spent = threadCpuSeconds() - from;
        cpu += spent;
        state.SetIterationTime(spent);
    }
    report(state, cpu);
    qel::Engine::instance().newRun(1);
    qel::engine().scenes().clearBuildList();
}

// The reference: a scene of one object, no services.
void BM_IdleSimulatedSeconds(benchmark::State& state) {
    qel::Engine& engine = qel::Engine::instance();
    double cpu = 0;
    for (auto _ : state) {
        engine.newRun(1);
        engine.scenes().clearBuildList();
        engine.scenes().registerScene(0, "Idle", [] { qel::engine().create("camera"); });
        engine.scenes().loadScene(0);
        const double from = threadCpuSeconds();
        for (int i = 0; i < kFramesTimed; ++i) engine.frame(kStep);
        const double spent = threadCpuSeconds() - from;
        cpu += spent;
        state.SetIterationTime(spent);
    }
    report(state, cpu);
    engine.newRun(1);
    engine.scenes().clearBuildList();
}

BENCHMARK(BM_IdleSimulatedSeconds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlaySimulatedSeconds, Level1, "Game_Scene", true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlaySimulatedSeconds, Mission, "GamePlay", true)->UseManualTime()->Unit(benchmark::kMillisecond);
// After the levels, as a player comes back to it: the process has had colliders and steps its physics.
BENCHMARK_CAPTURE(BM_PlaySimulatedSeconds, MainMenu, "Main_Scene", false)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qelbench::runBenchmarks(argc, argv); }
