#pragma once
// The figures of a study, summed over its runs so that shards and workers merge by addition: per
// placement the requests and what came of each (a network at a step of its walk, an in-house stage,
// or not served with the reason), per network and ad format the load calls and their answers, the ads
// on screen, clicks and rewards; banners, the time to the first ad as a histogram, levels, the
// configuration the runs were given and the runs that reached the in-house fallback with the seeds
// that replay them. Every sum is of whole numbers (times in microseconds), so any split of the runs
// over workers or shards gives the same bytes.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ads/Simulator.h"
#include "app/ads/StudyIdentity.h"

namespace adstool {

struct FormatStats {
    long loads = 0, coalesced = 0, filled = 0, failed = 0, dropped = 0, unanswered = 0;
    long shows = 0, clicks = 0, rewards = 0;
    long answered() const { return filled + failed; }
};

struct PlacementStats {
    long requests = 0;
    std::map<std::string, long> networks;   // network token -> requests it served
    std::map<int, long> steps;              // walk step of a network that served -> requests
    std::map<int, long> inHouse;            // in-house stage 1, 2, 3 -> requests
    std::map<std::string, long> notServed;  // reason -> requests
    std::map<std::string, long> shows;      // "network/format" -> ads on screen that served it
    long firstServedRuns = 0;               // runs in which the placement served at all
    long long firstServedMicros = 0;        // their microseconds from launch to its first show, summed

    long served() const;
    long unserved() const;
};

struct FallbackRun {
    std::uint64_t seed = 0;
    std::vector<std::string> stages;
    std::string command;
};

class StudySummary : public StudyIdentity {
public:
    static constexpr double kBinSeconds = 1.0;
    static constexpr int kBins = 60;  // plus one for later than that
    static constexpr std::size_t kMaxListedFallbacks = 1000;

    // Under which configuration: the documents in force with their hashes, and the effective
    // configuration they make.
    nlohmann::ordered_json configuration = nlohmann::ordered_json::object();

    long runsDone = 0;
    long long runMicros = 0;
    std::map<std::string, long> documentsRead;  // documents a run's SDK parsed, "local+account+global" -> runs
    std::map<std::string, PlacementStats> placements;
    std::map<std::string, std::map<std::string, FormatStats>> networks;  // network -> format -> calls
    long bannerShows = 0;
    long rewardedCompletions = 0;
    long firstAdRuns = 0;
    long long firstAdMicros = 0;
    std::vector<long> firstAdHistogram = std::vector<long>(kBins + 1, 0);
    long levelsWon = 0;
    long levelsLost = 0;
    long runsWithFailedActions = 0;
    long failedActions = 0;
    long fallbackRunsTotal = 0;
    std::vector<FallbackRun> fallbackRuns;  // by seed, at most kMaxListedFallbacks
    // Modelled revenue, in millionths of the model's currency (none without a model).
    nlohmann::ordered_json revenueModel;
    RevenueModel::Revenue revenue;

    static StudySummary of(const StudyPlan& plan);
    // `revenue`: the run's modelled revenue, when the study has a model.
    void add(const RunResult& run, const StudyPlan& plan, const RevenueModel::Revenue* revenue = nullptr);
    // Adds another part of the same study (a worker's slice or a shard); throws std::runtime_error when
    // it is another study or a shard already counted.
    void merge(const StudySummary& other);

    nlohmann::ordered_json toJson() const;
    // Throws std::runtime_error naming what is wrong.
    static StudySummary fromJson(const nlohmann::ordered_json& j);

    // "stage 1 startapp", ...: the names of the in-house stages in summaries and pages.
    static std::string stageName(int stage);
};

}  // namespace adstool
