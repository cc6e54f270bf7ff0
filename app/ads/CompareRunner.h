#pragma once
// `qel-ads compare`: the runs of a study under configuration A and under configuration B, run k of each
// with seed S + k (common random numbers), at every point of a sweep's grid, in worker processes forked
// from this one when asked; writes summary.json and report.html. Both sides get the same revenue-model
// context (country, hour) and plan changes per seed.

#include <optional>
#include <string>

#include "app/ads/PlanSweep.h"
#include "app/ads/RevenueModel.h"
#include "app/ads/Simulator.h"

namespace adstool {

struct ComparePlan {
    StudyPlan plan;  // runs, seed, length, shard; its scenario names the study
    const app::Scenario* a = nullptr;
    const app::Scenario* b = nullptr;
    nlohmann::ordered_json configurationA, configurationB;
    PlanSweep sweep;
    std::optional<RevenueModel> revenue;
};

class CompareRunner {
public:
    // 0 done; 1 a worker failed or scenario actions were not carried out; 2 the output cannot be written.
    static int run(const ComparePlan& plan, int jobs, const std::string& outDir);
};

}  // namespace adstool
