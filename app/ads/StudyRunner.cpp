/*
 * Carries a study from its plan to summary.json and report.html, either by running it or by
 * joining summaries already written. Running hands slices of the shard to workers, each of which
 * tallies its runs into a partial summary that comes back as JSON and is merged. Joining reads one
 * summary per folder, requires them to be of one kind, and works out which shards are absent. Both
 * return an exit code: 0 for success, 2 when output cannot be written, and 1 when runs or
 * summaries are at fault.
 */
#include "app/ads/StudyRunner.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <type_traits>

#include <fcntl.h>
#include <unistd.h>

#include "app/ads/ComparePage.h"
#include "app/ads/Comparison.h"
#include "app/ads/ForkedRunner.h"
#include "app/ads/ReportPage.h"
#include "app/ads/StudySummary.h"
#include "app/ads/TextOut.h"

namespace adstool {

// Creates the folder and then a throwaway file in it, so a folder that exists but refuses writes
// is found before hours of runs are spent.
bool StudyRunner::checkOutput(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "qel-ads: cannot create the output folder " << dir << ": " << ec.message() << "\n";
        return false;
    }
    // mkstemp replaces the six X in place, so this must be a writable string; afterwards it holds
    // the name to unlink.
    std::string probe = (std::filesystem::path(dir) / ".qel-ads-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        std::cerr << "qel-ads: cannot write in the output folder " << dir << ": " << std::strerror(errno) << "\n";
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool StudyRunner::writeOutput(const std::string& dir, const std::string& name, const std::string& text) {
    const auto path = std::filesystem::path(dir) / name;
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Buffered text may fail only when it reaches the disk, so success is judged after the flush;
    // a file that could not be opened fails here too.
    if (out.flush()) return true;
    std::cerr << "qel-ads: cannot write " << path.string() << "\n";
    return false;
}

namespace {

bool writeReport(const StudySummary& summary, const std::string& outDir) {
    if (!StudyRunner::checkOutput(outDir)) return false;
    // The page is not attempted when the summary could not be written.
    return StudyRunner::writeOutput(outDir, "summary.json", dumpJson(summary.toJson()) + "\n") &&
           StudyRunner::writeOutput(outDir, "report.html", ReportPage::html(summary));
}

// The shards of a study that none of `given` is, when they all split it the same way; otherwise the
// runs left out, as one entry.
std::vector<std::string> missingShards(long runs, long runsDone, const std::vector<std::string>& shards) {
    std::vector<std::string> missing;
    if (runsDone >= runs) return missing;
    std::set<int> counts;
    std::set<int> indexes;
    for (const auto& text : shards) {
        if (const auto shard = Shard::parse(text)) {
            counts.insert(shard->count);
            indexes.insert(shard->index);
        }
    }
    // Given "1/4" and "3/4", counts is {4} and indexes {1, 3}, so "2/4" and "4/4" are missing.
    if (counts.size() == 1) {
        const int n = *counts.begin();
        for (int i = 1; i <= n; ++i)
            if (!indexes.count(i)) missing.push_back(Shard{i, n}.text());
    }
    // Reached when the shards split the study differently, or when each shard is there but runs
    // are still short: 80 of 100 done gives "20 runs of no shard given".
    if (missing.empty()) missing.push_back(std::to_string(runs - runsDone) + " runs of no shard given");
    return missing;
}

// Reads the summaries, joins them, and writes the report: a study's or a comparison's.
template <class Summary, class Page>
int mergeAll(const std::vector<nlohmann::ordered_json>& parts, const std::vector<std::string>& paths, const std::string& outDir,
             bool partial, Page page) {
    // Becomes the first part, then takes in the others. The caller makes sure there is at least
    // one part, as total is used unchecked after the loop.
    std::optional<Summary> total;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        try {
            // Reading and merging share one try, so a malformed summary and one that does not fit
            // the earlier ones are both reported with their path.
            Summary part = Summary::fromJson(parts[i]);
            if (!total)
                total = std::move(part);
            else
                total->merge(part);
        } catch (const std::exception& e) {
            std::cerr << "qel-ads: " << paths[i] << ": " << e.what() << "\n";
            return 1;
        }
    }
    const long done = [&] {
        // A study holds its count in a field and a comparison computes it in a method; if
        // constexpr compiles only the form that the type has.
        if constexpr (std::is_same_v<Summary, StudySummary>)
            return total->runsDone;
        else
            return total->runsDone();
    }();
    // Worked out afresh from the joined shards, replacing whatever the parts listed as missing.
    total->missingShards = missingShards(total->runs, done, total->shards);
    if (!total->missingShards.empty()) {
        std::string list;
        for (const auto& m : total->missingShards) list += (list.empty() ? "" : ", ") + m;
        std::cerr << "qel-ads: " << total->runs - done << " of " << total->runs << " runs are missing (shards " << list << ")"
                  << (partial ? "; the report says it is partial" : "; give --partial to merge what is there") << "\n";
        // Stops before the output folder is touched, so a refused merge leaves no report.
        if (!partial) return 1;
    }
    if (!StudyRunner::checkOutput(outDir)) return 2;
    return StudyRunner::writeOutput(outDir, "summary.json", dumpJson(total->toJson()) + "\n") &&
                   StudyRunner::writeOutput(outDir, "report.html", page(*total))
               ? 0
               : 2;
}

}  // namespace

int StudyRunner::simulate(const app::Scenario& scenario, const StudyPlan& plan, int jobs, const std::string& outDir) {
    if (!checkOutput(outDir)) return 2;
    StudySummary summary = StudySummary::of(plan);
    bool ok = true;
    {
        // Lives in its own block so that it ends before the report is written, which restores the
        // log echo and switches off the shared caches.
        Simulator simulator(plan.timelineDir);
        // Workers forked after one run start with its decodes and derivations done.
        if (jobs > 1) simulator.run(scenario, plan.seed, plan.length);
        // The warm-up run's result was dropped, so its seed is counted only by the slice that
        // holds it.
        ok = ForkedRunner::run(
            plan.shard, plan.runs, jobs,
            [&](const Shard& slice, const std::function<void()>& tick) {
                StudySummary part = StudySummary::of(plan);
                // Slices are parts of one shard, so none claims a shard itself;
                // StudyIdentity::addShards throws on a shard listed twice.
                part.shards = {};
                const RevenueModel* model = plan.revenue;
                simulator.run(
                    scenario, plan, slice,
                    [&](const RunResult& r) {
                        if (model) {
                            // The context depends on the seed alone, so the revenue is priced for
                            // the same country and hour that set the run's plans.
                            const auto revenue = model->revenue(r.tally, model->contextOf(r.seed));
                            part.add(r, plan, &revenue);
                        } else {
                            part.add(r, plan);
                        }
                        tick();
                    },
                    [&](std::uint64_t seed) {
                        // The hook runs after this function has returned, so it copies the seed
                        // and the model pointer; the scenario is a reference that outlives the
                        // runs.
                        RunSetup setup;
                        // The run's country and hour set the plans the model gives fills and latencies for.
                        if (model)
                            setup.afterInstall = [model, seed, &scenario] { PlanOverrides::apply(model->overrides(model->contextOf(seed)), scenario); };
                        return setup;
                    });
                // Sent as JSON because what a forked worker changes in memory does not reach its
                // parent.
                return part.toJson();
            },
            [&](const nlohmann::ordered_json& figures) { summary.merge(StudySummary::fromJson(figures)); });
    }
    // Written even when a worker failed or actions could not be carried out, so the figures
    // gathered are kept and only the exit code tells.
    if (!writeReport(summary, outDir)) return 2;
    if (!ok) return 1;
    if (summary.runsWithFailedActions > 0) {
        std::cerr << "qel-ads: in " << summary.runsWithFailedActions << " of " << summary.runsDone
                  << " runs scenario actions could not be carried out\n";
        return 1;
    }
    return 0;
}

// Every file is read and parsed before any are joined, so a bad folder late in the list stops the
// merge before output starts.
int StudyRunner::merge(const std::vector<std::string>& dirs, const std::string& outDir, bool partial) {
    std::vector<nlohmann::ordered_json> parts;
    std::vector<std::string> paths;
    for (const auto& dir : dirs) {
        const auto path = std::filesystem::path(dir) / "summary.json";
        std::ifstream in(path);
        if (!in) {
            std::cerr << "qel-ads: cannot read " << path.string() << "\n";
            return 2;
        }
        try {
            parts.push_back(nlohmann::ordered_json::parse(in));
        } catch (const std::exception& e) {
            std::cerr << "qel-ads: " << path.string() << ": not JSON: " << e.what() << "\n";
            return 1;
        }
        paths.push_back(path.string());
    }
    if (parts.empty()) return 2;
    // The first summary sets the kind, and the rest must match it, since studies and comparisons
    // are joined by different types.
    const bool comparison = ComparisonSummary::isComparison(parts.front());
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (ComparisonSummary::isComparison(parts[i]) != comparison) {
            std::cerr << "qel-ads: " << paths[i] << ": a " << (comparison ? "study" : "comparison") << " among the shards of a "
                      << (comparison ? "comparison" : "study") << "\n";
            return 1;
        }
    if (comparison) return mergeAll<ComparisonSummary>(parts, paths, outDir, partial, &ComparePage::html);
    return mergeAll<StudySummary>(parts, paths, outDir, partial, &ReportPage::html);
}

}  // namespace adstool
