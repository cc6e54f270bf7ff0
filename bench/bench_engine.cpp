// Engine cost at 1k, 10k and 100k objects, each figure also per object ("per_object"):
// - one frame over N active objects with one trivial per-frame component each and N/10 waiting
//   routines, beside a plain loop of N virtual calls (the ratio of the two at the same N);
// - unloading a scene of N objects with one routine each;
// - a frame in which each of N objects cancels its one scheduled call;
// and how many simulated seconds an idle scene runs per CPU second at 60 frames per second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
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

// Starts its routine when it wakes, as scene content does.
struct WaitingOnWake : Waiter {
    void awake() override { startRoutine(loop()); }
};

// No per-frame callbacks: the frame costs only the scheduled calls.
struct Scheduled : qel::Component {};

void perObject(benchmark::State& state) {
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Appended rather than a literal plus a string, which GCC 12 at -O3 wrongly warns about (-Wrestrict).
std::string nameOf(const char* prefix, long i) {
    std::string name = prefix;
    name += std::to_string(i);
    return name;
}

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    const auto n = state.range(0);
    std::vector<std::unique_ptr<Plain>> items;
    int kind = 0;
    benchmark::DoNotOptimize(kind);
    for (int i = 0; i < n; ++i) items.push_back(makePlain(kind));
    for (auto _ : state) {
        for (auto& p : items) p->update();
        benchmark::ClobberMemory();
    }
    perObject(state);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_EngineFrame(benchmark::State& state) {
    const auto n = state.range(0);
    qel::Engine& engine = qel::Engine::instance();
    engine.newRun();
    for (int i = 0; i < n; ++i) engine.create(nameOf("o", i)).addComponent<Tick>();
    for (int i = 0; i < n / 10; ++i) {
        auto& w = engine.create(nameOf("w", i)).addComponent<Waiter>();
        w.startRoutine(w.loop());
    }
    engine.frame(1.0 / 60);  // starts every component
    for (auto _ : state) engine.frame(1.0 / 60);
    perObject(state);
    engine.newRun();
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_UnloadScene(benchmark::State& state) {
    const auto n = state.range(0);
    qel::Engine& engine = qel::Engine::instance();
    engine.newRun();
    engine.scenes().registerScene(0, "Bench", [n] {
        for (int i = 0; i < n; ++i) qel::engine().create(nameOf("o", i)).addComponent<WaitingOnWake>();
    });
    for (auto _ : state) {
        engine.scenes().loadScene(0, qel::LoadSceneMode::Additive);
        const auto from = std::chrono::steady_clock::now();
        engine.scenes().unloadSceneAsync(0);
        state.SetIterationTime(seconds(from));
        engine.frame(1.0 / 60);  // drops the ended routines
    }
    perObject(state);
    engine.newRun();
    engine.scenes().clearBuildList();
}
BENCHMARK(BM_UnloadScene)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CancelInvoke(benchmark::State& state) {
    const auto n = state.range(0);
    qel::Engine& engine = qel::Engine::instance();
    engine.newRun();
    std::vector<Scheduled*> items;
    for (int i = 0; i < n; ++i) items.push_back(&engine.create(nameOf("o", i)).addComponent<Scheduled>());
    bool cancel = false;
    const int hook = engine.addFrameHook([&] {
        if (!cancel) return;
        for (Scheduled* s : items) s->cancelInvoke("later");
    });
    for (auto _ : state) {
        for (Scheduled* s : items) s->invoke("later", 1e6, [] {});
        cancel = true;
        const auto from = std::chrono::steady_clock::now();
        engine.frame(1.0 / 60);
        state.SetIterationTime(seconds(from));
        cancel = false;
    }
    perObject(state);
    engine.removeFrameHook(hook);
    engine.newRun();
}
BENCHMARK(BM_CancelInvoke)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
