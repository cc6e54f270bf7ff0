#pragma once
// The figures of a study, summed over its runs so that shards merge by addition: per placement the
// requests, what served them (network and walk step, or fallback stage) and when the first one did;
// per network loads, fills and shows; banners, rewarded completions, the time to the first ad as a
// histogram, levels, and the runs that reached the in-house fallback with the seeds that replay them.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ads/Simulator.h"

namespace adstool {

struct PlacementStats {
    long requests = 0;
    long served = 0;
    std::map<std::string, long> shows;     // network token -> shows
    std::map<std::string, long> servedBy;  // "step N" or a fallback stage -> requests
    long firstServedRuns = 0;              // runs in which the placement served at all
    double firstServedSum = 0;             // their seconds from launch to its first show, summed
};

struct NetworkStats {
    long loads = 0;
    long fills = 0;
    long shows = 0;
};

struct FallbackRun {
    std::uint64_t seed = 0;
    std::vector<std::string> stages;
    std::string command;
};

class StudySummary {
public:
    static constexpr double kBinSeconds = 1.0;
    static constexpr int kBins = 60;  // plus one for later than that
    static constexpr std::size_t kMaxListedFallbacks = 1000;

    // What the study is: runs of which scenario, from which seed, how long.
    std::string scenario;
    int runs = 0;
    std::uint64_t seed = 0;
    double seconds = 0;
    int fps = 0;
    std::vector<std::string> shards;

    long runsDone = 0;
    double runSeconds = 0;
    std::map<std::string, PlacementStats> placements;
    std::map<std::string, NetworkStats> networks;
    long bannerShows = 0;
    long rewardedCompletions = 0;
    long firstAdRuns = 0;
    double firstAdSum = 0;
    std::vector<long> firstAdHistogram = std::vector<long>(kBins + 1, 0);
    long levelsWon = 0;
    long levelsLost = 0;
    long runsWithFailedActions = 0;
    long failedActions = 0;
    long fallbackRunsTotal = 0;
    std::vector<FallbackRun> fallbackRuns;  // by seed, at most kMaxListedFallbacks

    static StudySummary of(const StudyPlan& plan);
    void add(const RunResult& run, const StudyPlan& plan);
    // Adds another shard of the same study; throws std::runtime_error when it is another study or a
    // shard already counted.
    void merge(const StudySummary& other);

    nlohmann::ordered_json toJson() const;
    // Throws std::runtime_error naming what is wrong.
    static StudySummary fromJson(const nlohmann::json& j);
};

}  // namespace adstool
