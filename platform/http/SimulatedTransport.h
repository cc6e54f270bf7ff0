#pragma once
// The transport of tests and headless runs: answers each URL from a table of routes (a body or an error
// text) after a virtual latency measured on an injected clock, so a run is reproducible to the frame.
// A URL without a route fails with kUnknownRouteError after the default latency; file URLs without a
// route are read from disk (when serveFiles is on) once their latency has elapsed, which is how emulated
// streaming assets are read.
// Statuses and the body cap follow HttpPolicy, as in the libcurl transport: a route with a status
// outside 2xx fails with "404 Not Found" and the like, its body kept.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/http/HttpPolicy.h"
#include "platform/http/HttpTransport.h"
#include "platform/http/SharedBytes.h"

namespace qel {

class SimulatedTransport final : public HttpTransport {
public:
    // Seconds on any monotonic clock; the engine passes its real time since start.
    using Clock = std::function<double()>;

    struct Route {
        SharedBytes body;
        // "" answers with body, or fails by statusCode; otherwise the request fails with this text (body kept).
        std::string error;
        long statusCode = 200;
        // Seconds from start to completion; the transport's default when absent.
        std::optional<double> latency;
    };

    static constexpr const char* kUnknownRouteError = "Couldn't resolve host name";
    static constexpr const char* kFileMissingError = "Couldn't read a file:// file";
    static constexpr const char* kBodyTooLargeError = HttpPolicy::kBodyTooLargeError;

    explicit SimulatedTransport(Clock clock, double defaultLatency = 0.1);

    void setRoute(std::string url, Route route);
    void addBody(std::string url, std::string_view body, std::optional<double> latency = std::nullopt);
    void addBody(std::string url, std::vector<std::uint8_t> body, std::optional<double> latency = std::nullopt);
    void addError(std::string url, std::string error, std::optional<double> latency = std::nullopt);
    void removeRoute(const std::string& url);

    void setDefaultLatency(double seconds);
    double defaultLatency() const { return defaultLatency_; }
    void setServeFiles(bool on) { serveFiles_ = on; }
    void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }

    // The route is read when the request starts; later route changes do not affect it.
    void start(std::uint64_t id, const std::string& url) override;
    // Hands over every request whose latency has elapsed on the clock, earliest first.
    void collect(std::vector<Completion>& out) override;

    std::size_t inFlight() const { return due_.size(); }

    // A process that runs many app runs over the same read-only folder (the ad-operations simulator
    // over the asset folder) may keep what each file URL under `folder` read, for every transport it
    // makes; files elsewhere (private storage) are read each time. Empty: off, the default. Main thread only.
    static void shareFileReads(const std::string& folder);

    // The local path of a file URL ("file:///a%20b" -> "/a b"); nullopt when url is no local file URL.
    static std::optional<std::string> filePath(std::string_view url);

private:
    HttpResult readFile(const std::string& path, std::size_t maxBodyBytes) const;

    Clock clock_;
    double defaultLatency_;
    bool serveFiles_ = true;
    std::size_t maxBodyBytes_ = HttpPolicy::kMaxBodyBytes;
    std::unordered_map<std::string, Route> routes_;
    struct Pending {
        Completion completion;
        std::string file;  // a file URL's path, read when the request is due
        std::size_t maxBodyBytes = 0;  // the limit when it started
    };
    // Completion time -> outcome; equal times keep their start order.
    std::multimap<double, Pending> due_;
};

}  // namespace qel
