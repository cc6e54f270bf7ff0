#pragma once
// Runs the headless sessions of a study in this process: each run a fresh app run of the same
// scenario with its own seed (base seed + run number), tallied as it goes. A shard takes every N-th
// run, so shards of one study split its runs without overlap.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessSession.h"
#include "app/Scenario.h"
#include "app/SessionTally.h"
#include "app/ads/RevenueModel.h"
#include "platform/engine/Log.h"

namespace adstool {

struct Shard {
    int index = 1;  // 1 to count
    int count = 1;
    // "I/N" with 1 <= I <= N; none when the text is not one.
    static std::optional<Shard> parse(const std::string& text);
    std::string text() const { return std::to_string(index) + "/" + std::to_string(count); }
    bool holds(int run) const { return run % count == index - 1; }
    // The j-th of `parts` slices of this shard, itself a shard of the whole study.
    Shard part(int j, int parts) const { return {index + count * j, count * parts}; }
};

struct StudyPlan {
    std::string scenarioPath;  // empty: the built-in launch
    // The scenario file a replay names, when it is not scenarioPath (a study given documents).
    std::string replayScenario;
    int runs = 100;
    std::uint64_t seed = 0;
    app::SessionLength length;
    std::optional<double> secondsGiven;  // --seconds, repeated in the replay command
    Shard shard;
    // Where the timelines of runs that reached the fallback go; empty: none are kept.
    std::string timelineDir;

    // The documents in force and the effective configuration they make (StudyConfiguration).
    nlohmann::ordered_json configuration = nlohmann::ordered_json::object();
    // Turns each run's ads on screen into modelled revenue, and sets its plans by country and hour; none: no revenue.
    const RevenueModel* revenue = nullptr;

    std::uint64_t seedOf(int run) const { return seed + static_cast<std::uint64_t>(run); }
    // The qel-game command line that replays one run.
    std::string replayCommand(std::uint64_t runSeed) const;
};

struct RunResult {
    std::uint64_t seed = 0;
    app::RunTally tally;
};

// What a run adds to its scenario: every request's walk kept in the tally, a step once its plans are
// installed (plans a study changes per run), and one once it is over, before its teardown.
struct RunSetup {
    bool keepWalks = false;
    std::function<void()> afterInstall;
    std::function<void()> ended;
};

// One worker's session of runs: while it lives, the process shares what every run of a study derives
// alike (key schedules, decoded pictures, encoded images, the asset folder's file reads), keeps
// warnings off the terminal, and gives each run its settings and private storage in memory.
class Simulator {
public:
    // `timelineDir`: where the timelines of runs that reached the fallback go; empty: none are kept.
    explicit Simulator(std::string timelineDir = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // One app run of the scenario. Throws std::runtime_error when its timeline cannot be written.
    RunResult run(const app::Scenario& scenario, std::uint64_t seed, app::SessionLength length, const RunSetup& setup = {});
    // The same with a scenario that many runs share, so no run copies it.
    RunResult run(const std::shared_ptr<const app::Scenario>& scenario, std::uint64_t seed, app::SessionLength length,
                  const RunSetup& setup = {});
    // The runs of `slice` of the plan, each heard by `done` as it ends; `setup` gives each run's setup
    // from its seed.
    void run(const app::Scenario& scenario, const StudyPlan& plan, const Shard& slice,
             const std::function<void(const RunResult&)>& done, const std::function<RunSetup(std::uint64_t seed)>& setup = {});

private:
    std::string timelineDir_;
    std::unique_ptr<app::DataDir> data_;
    std::optional<qel::Log::Level> echo_;
};

}  // namespace adstool
