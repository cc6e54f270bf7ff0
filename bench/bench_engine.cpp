// Engine frame cost: one frame over 1,000 active objects with one trivial per-frame component each and
// 100 waiting routines, beside a plain loop of 1,000 virtual calls; and how many simulated seconds an
// idle scene runs per CPU second at 60 frames per second.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"

namespace {

struct Tick : qel::Component {
    int n = 0;
    void update() override { benchmark::DoNotOptimize(++n); }
};

struct Plain {
    virtual ~Plain() = default;
    virtual void update() = 0;
};
struct PlainTick : Plain {
    int n = 0;
    void update() override { benchmark::DoNotOptimize(++n); }
};
// A second implementation, so the compiler cannot turn the loop's virtual calls into inlined code.
struct PlainTock : Plain {
    int n = 0;
    void update() override { benchmark::DoNotOptimize(n += 2); }
};

std::unique_ptr<Plain> makePlain(int kind) {
    if (kind == 1) return std::make_unique<PlainTock>();
    return std::make_unique<PlainTick>();
}

struct Waiter : qel::Component {
    qel::Routine loop() {
        for (;;) co_await qel::WaitForSeconds{0.5};
    }
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> items;
    int kind = 0;
    benchmark::DoNotOptimize(kind);
    for (int i = 0; i < 1000; ++i) items.push_back(makePlain(kind));
    for (auto _ : state) {
        for (auto& p : items) p->update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_EngineFrame(benchmark::State& state) {
    qel::Engine& engine = qel::Engine::instance();
    engine.newRun();
    for (int i = 0; i < 1000; ++i) engine.create("o" + std::to_string(i)).addComponent<Tick>();
    for (int i = 0; i < 100; ++i) {
        auto& w = engine.create("w" + std::to_string(i)).addComponent<Waiter>();
        w.startRoutine(w.loop());
    }
    engine.frame(1.0 / 60);  // starts every component
    for (auto _ : state) engine.frame(1.0 / 60);
    engine.newRun();
}
BENCHMARK(BM_EngineFrame);

// Reported as simulated seconds per CPU second in the "sim_s_per_cpu_s" counter.
void BM_IdleSceneSimulatedSeconds(benchmark::State& state) {
    qel::Engine& engine = qel::Engine::instance();
    engine.newRun();
    engine.scenes().registerScene(0, "Idle", [] { qel::engine().create("camera"); });
    engine.scenes().loadScene(0);
    for (auto _ : state) engine.frame(1.0 / 60);
    state.counters["sim_s_per_cpu_s"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
    engine.newRun();
    engine.scenes().clearBuildList();
}
BENCHMARK(BM_IdleSceneSimulatedSeconds);

}  // namespace

BENCHMARK_MAIN();
