#pragma once
// Runs the headless sessions of a study in this process: each run a fresh app run of the same
// scenario with its own seed (base seed + run number), tallied as it goes. A shard takes every N-th
// run, so shards of one study split its runs without overlap.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/HeadlessSession.h"
#include "app/Scenario.h"
#include "app/SessionTally.h"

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
    int runs = 100;
    std::uint64_t seed = 0;
    app::SessionLength length;
    std::optional<double> secondsGiven;  // --seconds, repeated in the replay command
    Shard shard;
    // Where the timelines of runs that reached the fallback go; empty: none are kept.
    std::string timelineDir;

    std::uint64_t seedOf(int run) const { return seed + static_cast<std::uint64_t>(run); }
    // The qel-game command line that replays one run.
    std::string replayCommand(std::uint64_t runSeed) const;
};

struct RunResult {
    std::uint64_t seed = 0;
    app::RunTally tally;
};

class Simulator {
public:
    // Reads the scenario (or the built-in launch) once for every run of the study; routes to be
    // encrypted are encrypted here, so the runs decrypt what the game would and encrypt nothing.
    // Throws app::ScenarioError.
    static app::Scenario prepare(const std::string& scenarioPath);

    // Runs the plan's shard; `done` hears each run as it ends. Throws std::runtime_error when a run's
    // data folder or timeline cannot be written.
    static void run(const app::Scenario& scenario, const StudyPlan& plan, const std::function<void(const RunResult&)>& done);
};

}  // namespace adstool
