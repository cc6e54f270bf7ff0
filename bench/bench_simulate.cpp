// `qel-ads simulate` throughput: sessions of the built-in launch followed by 60 s in the main menu
// (the consent screen and the launch hand over to the menu at 43.5 s, so runs of 104 s) per CPU second
// in one worker; the same of the shipped study with level play (assets/scenarios/ads_fill_study.json:
// the launch with its documents served, the menu, level 1 won and level 2 lost, 150 s); and the
// wall-time speed-up with --jobs J over one worker, J up to the machine's cores, and at 8 workers for a
// study of 10,000 runs. CPU time is that of the child processes (wait4: user + system, workers
// included). Targets: at least 2,000 sessions per CPU second of the built-in launch and 500 of the
// study with level play; a speed-up of at least 7 at 8 workers on idle cores (the machine's load
// average is reported beside it). QEL_BENCH_ADS=PATH measures another build's qel-ads.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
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

// The built-in launch for kSeconds, or the scenario at its own length.
ProcessCost simulate(int runs, int jobs, const std::string& scenario = "") {
    const auto out = std::filesystem::temp_directory_path() / ("qel-bench-simulate-" + std::to_string(::getpid()));
    std::vector<std::string> args = {program(), "simulate", "--runs", std::to_string(runs), "--jobs", std::to_string(jobs), "--out", out.string()};
    if (scenario.empty())
        args.insert(args.end(), {"--seconds", std::to_string(kSeconds)});
    else
        args.insert(args.end(), {"--scenario", scenario});
    ProcessCost c = runProcess(args);
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    return c;
}

// The 1-minute load average, as the machine reports it.
double loadAverage() {
    double load = -1;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1;
        std::fclose(f);
    }
    return load;
}

// Sessions per CPU second of `runs` runs in one worker: the built-in launch (scenario "") or a scenario.
void sessionsPerCpuSecond(benchmark::State& state, int runs, const std::string& scenario) {
    double cpu = 0;
    for (auto _ : state) {
        const ProcessCost c = simulate(runs, 1, scenario);
        if (c.cpuSeconds <= 0 || c.status != 0) {
            state.SkipWithError("qel-ads simulate could not be run or did not exit with 0");
            break;
        }
        cpu += c.cpuSeconds;
        state.SetIterationTime(c.cpuSeconds);
    }
    const double n = static_cast<double>(state.iterations());
    if (n == 0 || cpu <= 0) return;
    state.counters["sessions_per_cpu_second"] = runs * n / cpu;
    state.counters["cpu_ms_per_session"] = cpu / (runs * n) * 1e3;
}

void BM_SessionsPerCpuSecondOneWorker(benchmark::State& state) { sessionsPerCpuSecond(state, 1000, ""); }
BENCHMARK(BM_SessionsPerCpuSecondOneWorker)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StudyWithLevelPlayOneWorker(benchmark::State& state) { sessionsPerCpuSecond(state, 200, QEL_STUDY_SCENARIO); }
BENCHMARK(BM_StudyWithLevelPlayOneWorker)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Each iteration measures one worker and J workers back to back, so the ratio is of the same moment;
// the machine's load average beside it says how idle its cores were.
void speedUp(benchmark::State& state, int jobs, int runs) {
    double one = 0, many = 0, load = 0;
    for (auto _ : state) {
        load += loadAverage();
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
    state.counters["load_average"] = load / static_cast<double>(state.iterations());
}

// 500 runs a worker.
void BM_SpeedUpWithJobs(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    speedUp(state, jobs, 500 * jobs);
}

void jobCounts(benchmark::internal::Benchmark* b) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int j = 2; j < cores; j *= 2) b->Arg(j);
    b->Arg(cores);
}
BENCHMARK(BM_SpeedUpWithJobs)->Apply(jobCounts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// A study of 10,000 runs.
void BM_SpeedUpTenThousandRuns(benchmark::State& state) { speedUp(state, static_cast<int>(state.range(0)), 10000); }
BENCHMARK(BM_SpeedUpTenThousandRuns)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
