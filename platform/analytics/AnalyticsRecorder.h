#pragma once
// Where every analytics call ends up: an "analytics" event on the timeline and one JSON line appended
// to analytics.jsonl in the private storage folder (O_APPEND, one write per line, so lines from
// separate runs never interleave or tear). Past kRotateBytes the file becomes analytics.jsonl.1 (the
// older one goes) and a new one starts, so the log stays bounded however long the game is played. A
// failure to append is logged once per app run.

#include <cstddef>
#include <optional>
#include <string_view>

namespace qel {

class AnalyticsRecorder {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr std::size_t kRotateBytes = std::size_t{1} << 20;

    // service is "facebook" or "flurry"; value is given for Facebook calls that carry one.
    static void record(std::string_view service, std::string_view name, std::optional<double> value = std::nullopt);
};

}  // namespace qel
