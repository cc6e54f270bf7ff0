#pragma once
// `qel-ads simulate` and `qel-ads merge`: runs a study's shard (in worker processes forked from this
// one when asked), and writes summary.json and report.html; merge joins the summaries of a study's
// shards into one report, refusing a set that is short of a shard unless told it is partial.

#include <string>
#include <vector>

#include "app/ads/Simulator.h"

namespace adstool {

class StudyRunner {
public:
    // Exit statuses: 0 done; 1 a run's actions could not be carried out or a worker failed; 2 the
    // scenario or the output folder cannot be used.
    static int simulate(const app::Scenario& scenario, const StudyPlan& plan, int jobs, const std::string& outDir);
    // 0 done; 1 a summary is damaged, of another study, counted twice, or shards are missing (without
    // `partial`); 2 a summary cannot be read or the output folder cannot be written.
    static int merge(const std::vector<std::string>& dirs, const std::string& outDir, bool partial);

    // Creates `dir` and checks that a file can be written in it, before any run; false with the reason
    // said on stderr.
    static bool checkOutput(const std::string& dir);
    // Writes `name` in `dir`; false with the reason said on stderr.
    static bool writeOutput(const std::string& dir, const std::string& name, const std::string& text);
};

}  // namespace adstool
