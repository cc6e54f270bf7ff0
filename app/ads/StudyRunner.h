#pragma once
// `qel-ads simulate` and `qel-ads merge`: runs a study's shard in worker processes (qel-ads itself,
// each on a slice of the shard's seeds), shows a progress bar on a terminal, and writes summary.json
// and report.html; merge joins the summaries of several shards into one report.

#include <string>
#include <vector>

#include "app/ads/Simulator.h"

namespace adstool {

class StudyRunner {
public:
    // Exit statuses: 0 done; 1 a run's actions could not be carried out or a worker failed; 2 the
    // scenario or the output folder cannot be used.
    static int simulate(const StudyPlan& plan, int jobs, const std::string& outDir);
    // The hidden worker mode: runs the plan in this process, writes "run" per finished run and then
    // "summary JSON" to standard output.
    static int work(const StudyPlan& plan);
    static int merge(const std::vector<std::string>& dirs, const std::string& outDir);
};

}  // namespace adstool
