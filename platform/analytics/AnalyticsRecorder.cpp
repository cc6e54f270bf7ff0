#include "platform/analytics/AnalyticsRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Timeline.h"
#include "platform/files/Files.h"

namespace qel {

namespace {

bool g_failureReported = false;
QEL_REGISTER_STATIC_RESET([] { g_failureReported = false; });

void reportOnce(const std::string& what) {
    if (g_failureReported) return;
    g_failureReported = true;
    Log::warning("Analytics: cannot append to " + what);
}

void append(const std::string& line) {
    std::string path = *Files::checkedJoin(Files::privateRoot(), AnalyticsRecorder::kFileName);
    std::error_code ec;
    if (!Files::privateRoot().empty()) std::filesystem::create_directories(Files::privateRoot(), ec);
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        reportOnce(path + ": " + std::strerror(errno));
        return;
    }
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            reportOnce(path + ": " + std::strerror(errno));
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    ::close(fd);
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
    append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace qel
