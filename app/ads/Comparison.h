#pragma once
// The figures of an A/B comparison: configurations A and B run on the same seeds (common random
// numbers), and per grid point of a sweep, per figure, the sums over runs of A's value, B's, their
// difference and its square. From those come the per-run means, the mean difference and its paired
// 95 % confidence interval (Student's t). Sums of whole numbers, so workers and shards merge exactly.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SessionTally.h"
#include "app/ads/RevenueModel.h"
#include "app/ads/StudyIdentity.h"

namespace adstool {

struct PairedSums {
    long long a = 0, b = 0, d = 0;
    __int128 dd = 0;

    void add(long long av, long long bv);
    void merge(const PairedSums& o);
};

// What the page and the summary say of one figure at one point.
struct PairedFigure {
    double a = 0, b = 0;       // per run
    double difference = 0;     // mean of B - A per run
    double low = 0, high = 0;  // its 95 % interval
    bool decided() const { return low > 0 || high < 0; }
};

struct ComparisonPoint {
    std::string label;  // the sweep's setting ("" without a sweep)
    long runs = 0;
    std::map<std::string, PairedSums> figures;  // "placements/gameplay/served", "revenue/total", ...

    PairedFigure figure(const std::string& name) const;
};

class ComparisonSummary : public StudyIdentity {
public:
    // What sets the sides apart, and what both share beyond the study.
    nlohmann::ordered_json a = nlohmann::ordered_json::object();  // configurations, as StudyConfiguration gives them
    nlohmann::ordered_json b = nlohmann::ordered_json::object();
    nlohmann::ordered_json revenueModel;  // null: none
    std::vector<std::string> sweep;       // the axes, as given
    long runsWithFailedActions = 0;  // runs of either side
    std::vector<ComparisonPoint> points;

    // The figures of one run of each side: counts per placement and network, and revenue (millionths).
    static std::map<std::string, long long> figuresOf(const app::RunTally& tally, const RevenueModel::Revenue* revenue);
    void add(std::size_t point, const std::map<std::string, long long>& a, const std::map<std::string, long long>& b);
    long runsDone() const { return points.empty() ? 0 : points.front().runs; }

    // Throws std::runtime_error when `other` is another comparison or a shard already counted.
    void merge(const ComparisonSummary& other);
    nlohmann::ordered_json toJson() const;
    static ComparisonSummary fromJson(const nlohmann::ordered_json& j);
    static bool isComparison(const nlohmann::ordered_json& j) { return j.value("kind", "") == "comparison"; }

    // Student's t for a two-sided 95 % interval with `df` degrees of freedom.
    static double t975(long df);
};

}  // namespace adstool
