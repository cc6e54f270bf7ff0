#include "platform/http/SimulatedTransport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>

namespace qel {

namespace {

// NaN, infinite and negative latencies become 0. A NaN would break the ordering of due_, and an
// infinite one would never fall due.
double sanitizeLatency(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

// Returns -1 for a character that is not a hex digit, which lets filePath() keep a malformed
// escape as plain text.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

SimulatedTransport::SimulatedTransport(Clock clock, double defaultLatency)
    : clock_(std::move(clock)), defaultLatency_(sanitizeLatency(defaultLatency)) {}

// Replaces an earlier route for the same URL. Requests already started keep their outcome, since
// start() copies it.
void SimulatedTransport::setRoute(std::string url, Route route) { routes_[std::move(url)] = std::move(route); }

void SimulatedTransport::addBody(std::string url, std::string_view body, std::optional<double> latency) {
    addBody(std::move(url), std::vector<std::uint8_t>(body.begin(), body.end()), latency);
}

void SimulatedTransport::addBody(std::string url, std::vector<std::uint8_t> body, std::optional<double> latency) {
    Route r;
    r.body = std::move(body);
    r.latency = latency;
    setRoute(std::move(url), std::move(r));
}

void SimulatedTransport::addError(std::string url, std::string error, std::optional<double> latency) {
    Route r;
    r.error = std::move(error);
    // Status 0 stands for a failure without any HTTP response, as in a network error.
    r.statusCode = 0;
    r.latency = latency;
    setRoute(std::move(url), std::move(r));
}

void SimulatedTransport::removeRoute(const std::string& url) { routes_.erase(url); }

void SimulatedTransport::setDefaultLatency(double seconds) { defaultLatency_ = sanitizeLatency(seconds); }

std::optional<std::string> SimulatedTransport::filePath(std::string_view url) {
    constexpr std::string_view scheme = "file://";
    if (url.size() < scheme.size()) return std::nullopt;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return std::nullopt;
    }
    std::string_view rest = url.substr(scheme.size());
    // Only local files: an empty host or "localhost".
    if (rest.starts_with("localhost/")) rest.remove_prefix(std::string_view("localhost").size());
    if (!rest.starts_with('/')) return std::nullopt;
    // The query and fragment are cut before decoding, so an escaped %3F stays in the path as a
    // literal question mark.
    if (const auto cut = rest.find_first_of("?#"); cut != std::string_view::npos) rest = rest.substr(0, cut);
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // An escape needs two characters after the percent sign. "%20" gives 2 * 16 + 0 = 32, a
        // space; a cut-off or malformed escape is copied as it stands.
        if (rest[i] == '%' && i + 2 < rest.size()) {
            const int hi = hexValue(rest[i + 1]), lo = hexValue(rest[i + 2]);
            if (hi >= 0 && lo >= 0) {
                const char c = static_cast<char>(hi * 16 + lo);
                if (c == '\0') return std::nullopt;  // would silently truncate the path
                path += c;
                i += 2;
                continue;
            }
        }
        path += rest[i];
    }
    return path;
}

namespace {

struct SharedFileReads {
    std::string folder;  // with a final "/"; empty: off
    bool on = false;
    std::unordered_map<std::string, HttpResult> results;
};

SharedFileReads& sharedFileReads() {
    static SharedFileReads s;
    return s;
}

}  // namespace

// Every call drops the stored results, and an empty folder turns sharing off. The final slash
// keeps "/data" from also matching "/database/x".
void SimulatedTransport::shareFileReads(const std::string& folder) {
    SharedFileReads& s = sharedFileReads();
    s.folder = folder.empty() || folder.ends_with('/') ? folder : folder + "/";
    s.on = !folder.empty();
    s.results.clear();
}

HttpResult SimulatedTransport::readFile(const std::string& path, std::size_t maxBodyBytes) const {
    SharedFileReads& shared = sharedFileReads();
    if (shared.on && path.starts_with(shared.folder) && path.find("/../") == std::string::npos) {
        // Keyed by the size limit too: a transport with another limit reads for itself.
        const std::string key = std::to_string(maxBodyBytes) + ":" + path;
        if (auto it = shared.results.find(key); it != shared.results.end()) return it->second;
        shared.on = false;
        HttpResult r = readFile(path, maxBodyBytes);
        shared.on = true;
        return shared.results.emplace(key, std::move(r)).first->second;
    }
    HttpResult r;
    // Straight into a buffer of the file's size. O_NONBLOCK so that a FIFO in place of a file cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st{};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        r.error = kFileMissingError;
        return r;
    }
    // One byte past the limit tells a file over it.
    const std::size_t cap = maxBodyBytes == SIZE_MAX ? SIZE_MAX : maxBodyBytes + 1;
    std::vector<std::uint8_t> bytes(std::min(static_cast<std::size_t>(st.st_size), cap));
    std::size_t length = 0;
    std::uint8_t more[4096];
    for (;;) {
        // Up to the size fstat gave, then in small steps for a file that has grown since.
        const bool spare = length < bytes.size();
        const ssize_t n = spare ? ::read(fd, bytes.data() + length, bytes.size() - length) : ::read(fd, more, sizeof more);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            r.error = kFileMissingError;
            return r;
        }
        if (n == 0) break;
        if (!spare) bytes.insert(bytes.end(), more, more + n);
        length += static_cast<std::size_t>(n);
        if (length >= cap) break;
    }
    ::close(fd);
    if (length > maxBodyBytes) {
        r.error = kBodyTooLargeError;
        return r;
    }
    bytes.resize(length);
    r.bytes = std::move(bytes);
    return r;
}

void SimulatedTransport::start(std::uint64_t id, const std::string& url) {
    const double now = clock_ ? clock_() : 0.0;
    Completion c;
    c.id = id;
    double latency = defaultLatency_;
    if (auto it = routes_.find(url); it != routes_.end()) {
        const Route& route = it->second;
        if (route.latency) latency = sanitizeLatency(*route.latency);
        c.result.statusCode = route.statusCode;
        if (route.body.size() > maxBodyBytes_) {
            c.result.error = kBodyTooLargeError;  // and no body, as the libcurl transport ends it
        } else {
            const std::string_view body = route.body.view();
            c.result.bytes.assign(body.begin(), body.end());
            c.result.error = route.error;
            if (c.result.error.empty() && !HttpPolicy::isSuccessStatus(route.statusCode))
                c.result.error = HttpPolicy::statusError(route.statusCode, "");
        }
    } else if (auto path = serveFiles_ ? filePath(url) : std::nullopt) {
        // Read when it is due, as a download's bytes are there at its end, not in the frame that asked.
        due_.emplace(now + latency, Pending{std::move(c), std::move(*path), maxBodyBytes_});
        return;
    } else {
        c.result.error = kUnknownRouteError;
    }
    due_.emplace(now + latency, Pending{std::move(c), {}, 0});
}

void SimulatedTransport::collect(std::vector<Completion>& out) {
    if (due_.empty()) return;
    const double now = clock_ ? clock_() : 0.0;
    // A clock summed from fixed frame steps drifts below exact multiples (0.05 * 10 < 0.5); a
    // nanosecond of slack keeps a latency from slipping by a whole frame.
    auto end = due_.upper_bound(now + 1e-9);
    for (auto it = due_.begin(); it != end; ++it) {
        Pending& p = it->second;
        if (!p.file.empty()) p.completion.result = readFile(p.file, p.maxBodyBytes);
        out.push_back(std::move(p.completion));
    }
    due_.erase(due_.begin(), end);
}

}  // namespace qel
