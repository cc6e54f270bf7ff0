// The whole headless session as the user starts it, `qel-game --headless --seconds 40`, from process
// start to exit, beside `true` (what any process costs here) and beside one PBKDF2-HMAC-SHA1 derivation
// of 1,000 iterations with OpenSSL (the unit the launch is measured in). Each iteration runs all three
// in turn, so the ratios come from the same moments of a busy machine. Times are CPU time (user +
// system) of the child processes, as wait4 reports them; the derivation's is this thread's.
// Target: the session costs at most 15 ms of CPU time. QEL_BENCH_GAME=PATH measures another build's
// qel-game instead of this one's.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include "ProcessCost.h"

namespace {

using qelbench::ProcessCost;
using qelbench::runProcess;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One derivation's CPU time, averaged over a batch so the clock's resolution does not matter.
double derivationCpuSeconds() {
    constexpr int kBatch = 20;
    std::array<unsigned char, 32> salt{}, key{};
    for (std::size_t i = 0; i < salt.size(); ++i) salt[i] = static_cast<unsigned char>(i * 7 + 1);
    const char pass[] = "Qx7kLm2Pz9Rt4Vw1";
    const double start = threadCpuSeconds();
    for (int i = 0; i < kBatch; ++i) {
        PKCS5_PBKDF2_HMAC_SHA1(pass, sizeof pass - 1, salt.data(), salt.size(), 1000, key.size(), key.data());
        benchmark::DoNotOptimize(key.data());
    }
    return (threadCpuSeconds() - start) / kBatch;
}

void BM_HeadlessSessionProcess(benchmark::State& state) {
    const char* other = std::getenv("QEL_BENCH_GAME");
    const std::string game = other && *other ? other : QEL_GAME_PROGRAM;
    double session = 0, wall = 0, trueCost = 0, derivation = 0;
    for (auto _ : state) {
        const ProcessCost run = runProcess({game, "--headless", "--seconds", "40"});
        const ProcessCost idle = runProcess({"/bin/true"});
        if (run.cpuSeconds < 0 || run.status != 0 || idle.cpuSeconds < 0) {
            state.SkipWithError("qel-game or true could not be run, or qel-game did not exit with 0");
            break;
        }
        session += run.cpuSeconds;
        wall += run.wallSeconds;
        trueCost += idle.cpuSeconds;
        derivation += derivationCpuSeconds();
        state.SetIterationTime(run.cpuSeconds);
    }
    const double n = static_cast<double>(state.iterations());
    if (n == 0 || trueCost <= 0 || derivation <= 0) return;
    state.counters["session_cpu_ms"] = session / n * 1e3;
    state.counters["session_wall_ms"] = wall / n * 1e3;
    state.counters["true_cpu_ms"] = trueCost / n * 1e3;
    state.counters["derivation_cpu_ms"] = derivation / n * 1e3;
    state.counters["session_per_true"] = session / trueCost;
    state.counters["session_per_derivation"] = session / derivation;
}
BENCHMARK(BM_HeadlessSessionProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
