/*
 * Simulates both sides on each seed the shard holds, at each point of the sweep, and gathers the
 * pairs into one summary. Each slice fills a summary of its own and returns it as JSON; the merge
 * callback reads that back and adds it to the parent's, so one process and many follow the same
 * path. The output folder is checked before the first simulation, and the two files are written
 * after the last merge.
 */
#include "app/ads/CompareRunner.h"

#include <iostream>

#include "app/ads/ComparePage.h"
#include "app/ads/Comparison.h"
#include "app/ads/ForkedRunner.h"
#include "app/ads/StudyRunner.h"
#include "app/ads/TextOut.h"

namespace adstool {

namespace {

// The parent and each slice start from this same skeleton, because merge() refuses summaries whose
// study, sides, revenue model, sweep or number of points differ. Points stand in grid order with 0
// runs, so their index is the one add() takes.
ComparisonSummary emptySummary(const ComparePlan& p) {
    ComparisonSummary s;
    s.scenario = p.plan.scenarioPath.empty() ? "(built-in launch)" : p.plan.scenarioPath;
    s.runs = p.plan.runs;
    s.seed = p.plan.seed;
    s.seconds = p.plan.length.seconds;
    s.fps = p.plan.length.fps;
    s.a = p.configurationA;
    s.b = p.configurationB;
    s.revenueModel = p.revenue ? p.revenue->identity() : nlohmann::ordered_json();
    for (const auto& axis : p.sweep.axes()) {
        std::string values;
        // Values are dumped as JSON numbers: an axis x with 1 and 2.5 becomes x=1.0,2.5.
        for (double v : axis.values) values += (values.empty() ? "" : ",") + nlohmann::json(v).dump();
        s.sweep.push_back(axis.name + "=" + values);
    }
    s.shards = {p.plan.shard.text()};
    for (std::size_t i = 0; i < p.sweep.points(); ++i) s.points.push_back({p.sweep.label(i), 0, {}});
    return s;
}

}  // namespace

int CompareRunner::run(const ComparePlan& p, int jobs, const std::string& outDir) {
    if (!StudyRunner::checkOutput(outDir)) return 2;
    ComparisonSummary summary = emptySummary(p);
    bool ok = true;
    {
        Simulator simulator;
        // Its result is dropped: the run only warms the simulator before the fork, so that workers
        // inherit what it prepared.
        if (jobs > 1) simulator.run(*p.a, p.plan.seed, p.plan.length);
        ok = ForkedRunner::run(
            p.plan.shard, p.plan.runs, jobs,
            [&](const Shard& slice, const std::function<void()>& tick) {
                ComparisonSummary part = emptySummary(p);
                // The parent's summary already claims the whole shard; a slice names none, so that
                // merging does not count it again.
                part.shards = {};
                for (int k = 0; k < p.plan.runs; ++k) {
                    if (!slice.holds(k)) continue;
                    const std::uint64_t seed = p.plan.seedOf(k);
                    // Drawn once per seed, outside the loops over points and sides, so both sides
                    // are compared under one context.
                    const RevenueModel::Context context = p.revenue ? p.revenue->contextOf(seed) : RevenueModel::Context{};
                    for (std::size_t point = 0; point < part.points.size(); ++point) {
                        std::vector<PlanOverride> overrides = p.revenue ? p.revenue->overrides(context) : std::vector<PlanOverride>{};
                        const auto swept = p.sweep.overrides(point);
                        overrides.insert(overrides.end(), swept.begin(), swept.end());
                        std::map<std::string, long long> figures[2];
                        for (int side = 0; side < 2; ++side) {
                            const app::Scenario& scenario = side == 0 ? *p.a : *p.b;
                            RunSetup setup;
                            setup.afterInstall = [&overrides, &scenario] { PlanOverrides::apply(overrides, scenario); };
                            const RunResult r = simulator.run(scenario, seed, p.plan.length, setup);
                            part.runsWithFailedActions += !r.tally.failedActions.empty();
                            const auto revenue = p.revenue ? std::optional(p.revenue->revenue(r.tally, context)) : std::nullopt;
                            figures[side] = ComparisonSummary::figuresOf(r.tally, revenue ? &*revenue : nullptr);
                        }
                        part.add(point, figures[0], figures[1]);
                    }
                    // One tick per seed, after all points and both sides: with 3 points a tick
                    // stands for 6 simulations.
                    tick();
                }
                return part.toJson();
            },
            [&](const nlohmann::ordered_json& figures) { summary.merge(ComparisonSummary::fromJson(figures)); });
    }
    // Written even when a worker failed, with the slices that did come back; a failed write gives
    // 2 and outranks the 1 below.
    if (!StudyRunner::writeOutput(outDir, "summary.json", dumpJson(summary.toJson()) + "\n") ||
        !StudyRunner::writeOutput(outDir, "report.html", ComparePage::html(summary)))
        return 2;
    if (!ok) return 1;
    if (summary.runsWithFailedActions > 0) {
        std::cerr << "qel-ads: in " << summary.runsWithFailedActions << " runs scenario actions could not be carried out\n";
        return 1;
    }
    return 0;
}

}  // namespace adstool
