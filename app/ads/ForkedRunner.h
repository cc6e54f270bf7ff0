#pragma once
// Runs a study's shard in worker processes forked from this one once it has prepared what every run
// shares (the scenario read, its documents encrypted, a warm-up run's decodes and key derivations),
// so a worker starts warm instead of loading and preparing afresh. Each worker runs one slice of the
// shard (every J-th of its runs) and sends its figures back as one JSON line; the parent adds them up
// in slice order. Figures are sums of whole numbers, so any split gives the same bytes.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ads/Simulator.h"

namespace adstool {

class ForkedRunner {
public:
    // Runs one slice of the shard in this process: calls `tick` after each run and returns the slice's
    // figures. Throws std::runtime_error to fail the slice.
    using Slice = std::function<nlohmann::ordered_json(const Shard& slice, const std::function<void()>& tick)>;
    // Adds one slice's figures to the parent's.
    using Merge = std::function<void(const nlohmann::ordered_json& figures)>;

    // `jobs` <= 1 runs the shard here. A progress bar shows on a terminal. Returns false, after saying
    // why on stderr, when a worker could not be started, failed or sent nothing readable; the slices
    // that came back are merged all the same.
    static bool run(const Shard& shard, int runs, int jobs, const Slice& slice, const Merge& merge);
};

}  // namespace adstool
