/*
 * Each record call builds the same entry twice, as typed fields for the timeline and as an ordered
 * JSON object for the log file, then hands the line to append, whose failures share one flag.
 */
#include "platform/analytics/AnalyticsRecorder.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Timeline.h"
#include "platform/files/Files.h"

namespace qel {

namespace {

bool g_failureReported = false;
QEL_REGISTER_STATIC_RESET([] { g_failureReported = false; });

void append(const std::string& line) {
    std::string error;
    // The append is tried on every call; the flag only silences later warnings.
    if (Files::append(*Files::checkedJoin(Files::privateRoot(), AnalyticsRecorder::kFileName), line, &error,
                      AnalyticsRecorder::kRotateBytes) ||
        g_failureReported)
        return;
    g_failureReported = true;
    Log::warning("Analytics: " + error);
}

}  // namespace

void AnalyticsRecorder::record(std::string_view service, std::string_view name, std::optional<double> value) {
    std::vector<Field> fields{{"service", service}, {"name", name}};
    nlohmann::ordered_json j;
    j["service"] = service;
    j["name"] = name;
    if (value) {
        fields.emplace_back("value", *value);
        j["value"] = *value;
    }
    qel::record("analytics", std::move(fields));
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default handler would throw.
    append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace qel
