// `qel-ads simulate` throughput: sessions of the built-in launch followed by 60 s in the main menu
// (the consent screen and the launch hand over to the menu at 43.5 s, so runs of 104 s) per CPU second
// in one worker, and the
// wall-time speed-up with --jobs J over one worker, J up to the machine's cores. CPU time is that of
// the child processes (wait4: user + system, workers included). Targets: at least 1,000 sessions per
// CPU second; a speed-up close to J while J is at most the number of cores (on an otherwise idle
// machine). QEL_BENCH_ADS=PATH measures another build's qel-ads.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ProcessCost.h"

namespace {

constexpr int kSeconds = 104;

using qelbench::ProcessCost;
using qelbench::runProcess;

std::string program() {
    const char* other = std::getenv("QEL_BENCH_ADS");
    return other && *other ? other : QEL_ADS_PROGRAM;
}

ProcessCost simulate(int runs, int jobs) {
    const auto out = std::filesystem::temp_directory_path() / ("qel-bench-simulate-" + std::to_string(::getpid()));
    ProcessCost c = runProcess({program(), "simulate", "--runs", std::to_string(runs), "--seconds", std::to_string(kSeconds),
                                "--jobs", std::to_string(jobs), "--out", out.string()});
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    return c;
}

void BM_SessionsPerCpuSecondOneWorker(benchmark::State& state) {
    constexpr int kRuns = 1000;
    double cpu = 0;
    for (auto _ : state) {
        const ProcessCost c = simulate(kRuns, 1);
        if (c.cpuSeconds <= 0 || c.status != 0) {
            state.SkipWithError("qel-ads simulate could not be run or did not exit with 0");
            break;
        }
        cpu += c.cpuSeconds;
        state.SetIterationTime(c.cpuSeconds);
    }
    const double n = static_cast<double>(state.iterations());
    if (n == 0 || cpu <= 0) return;
    state.counters["sessions_per_cpu_second"] = kRuns * n / cpu;
    state.counters["cpu_ms_per_session"] = cpu / (kRuns * n) * 1e3;
}
BENCHMARK(BM_SessionsPerCpuSecondOneWorker)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Each iteration measures one worker and J workers back to back, so the ratio is of the same moment.
void BM_SpeedUpWithJobs(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    const int runs = 500 * jobs;
    double one = 0, many = 0;
    for (auto _ : state) {
        const ProcessCost a = simulate(runs, 1);
        const ProcessCost b = simulate(runs, jobs);
        if (a.status != 0 || b.status != 0) {
            state.SkipWithError("qel-ads simulate did not exit with 0");
            break;
        }
        one += a.wallSeconds;
        many += b.wallSeconds;
        state.SetIterationTime(b.wallSeconds);
    }
    if (many <= 0) return;
    state.counters["speed_up"] = one / many;
    state.counters["efficiency"] = one / many / jobs;
}

void jobCounts(benchmark::internal::Benchmark* b) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int j = 2; j < cores; j *= 2) b->Arg(j);
    b->Arg(cores);
}
BENCHMARK(BM_SpeedUpWithJobs)->Apply(jobCounts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
