#pragma once
// `qel-ads trace`: one run of a study's scenario for one seed, and each ad request of it in order:
// every position of its walk (or slot of its cycle), the network offered there, ready or asked to load,
// why a position offered nothing, the fallback stages, and what came on screen or why nothing did, with
// game and real times. It hears the same observers a study tallies with, and changes nothing of the run:
// the timeline it can write is the one qel-game writes for that seed.

#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessSession.h"
#include "app/Scenario.h"
#include "app/SessionTally.h"

namespace adstool {

struct TraceOptions {
    std::uint64_t seed = 0;
    app::SessionLength length;
    std::string placement;     // empty: every placement
    bool json = false;
    std::string timelinePath;  // empty: none written
};

class Tracer {
public:
    // 0 done, 1 the timeline could not be written or actions were not carried out, with the reason on `err`.
    static int run(const app::Scenario& scenario, const TraceOptions& options, std::ostream& out, std::ostream& err);

    // The requests of a run as `--json` prints them, and as text.
    static nlohmann::ordered_json toJson(const app::RunTally& tally, const std::string& placement);
    static std::string text(const app::RunTally& tally, const std::string& placement);
};

}  // namespace adstool
