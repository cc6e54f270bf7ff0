/*
 * Listens to the global timeline and, for each event, updates running tallies and appends one JSON
 * line to the file if one is open. The sink holds a bare pointer to this object, so finish must
 * remove it before the object dies; the destructor calls finish for that. The first write or close
 * error is kept, ends the writing and is what finish returns, while the tallies go on counting for
 * the summary.
 */
#include "app/TimelineWriter.h"

#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace app {

TimelineWriter::TimelineWriter(const std::string& path) : path_(path) {
    if (!path.empty()) {
        file_ = std::fopen(path.c_str(), "w");
        if (!file_) throw std::runtime_error("cannot write the timeline to '" + path + "': " + std::strerror(errno));
    }
    // Registered last: if the open above throws, no destructor runs, and a sink added earlier
    // would be left pointing at a dead object.
    sink_ = qel::Timeline::global().addSink([this](const qel::TimelineEvent& e) { onEvent(e); });
}

TimelineWriter::~TimelineWriter() { finish(); }

std::optional<std::string> TimelineWriter::finish() {
    // Zeroing sink_ and file_ makes a second call skip both steps and return the same result.
    if (sink_) qel::Timeline::global().removeSink(sink_);
    sink_ = 0;
    if (file_) {
        // A full disk often shows only here, when the buffered tail is written.
        errno = 0;
        const bool flushed = std::fflush(file_) == 0;
        // Saved at once, because fclose may overwrite errno.
        const int flushError = errno;
        errno = 0;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!flushed) fail(flushError);
        if (!closed) fail(errno);
    }
    return error_;
}

void TimelineWriter::fail(int error) {
    if (error_) return;
    error_ = "cannot write the timeline to '" + path_ + "': " + (error ? std::strerror(error) : "write error");
}

void TimelineWriter::onEvent(const qel::TimelineEvent& e) {
    ++events_;
    ++kinds_[e.kind];
    if (e.kind == "scene") {
        // The time is cut, not rounded: 12.345678 becomes "12.345".
        scenes_.push_back(e.str("op") + " " + e.str("name") + " (" + e.str("index") + ") at " + std::to_string(e.at.t).substr(0, 6) + " s");
    } else if (e.kind == "ad") {
        ++ads_[e.str("network") + " " + e.str("format") + " " + e.str("op")];
    } else if (e.kind == "analytics") {
        ++analytics_[e.str("service") + " " + e.str("name")];
    }
    if (file_ && !error_) {
        std::string line = e.toJson();
        line += '\n';
        errno = 0;
        // After the first failure the rest is not written: the file is incomplete either way.
        if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) fail(errno);
    }
}

std::string TimelineWriter::summary() const {
    std::ostringstream out;
    out << "Timeline: " << events_ << " events";
    for (const auto& [kind, n] : kinds_) out << ", " << kind << " " << n;
    out << "\nScenes:\n";
    if (scenes_.empty()) out << "  (none)\n";
    for (const auto& s : scenes_) out << "  " << s << "\n";
    if (!ads_.empty()) {
        out << "Ads:\n";
        for (const auto& [what, n] : ads_) out << "  " << what << " x" << n << "\n";
    }
    if (!analytics_.empty()) {
        out << "Analytics:\n";
        for (const auto& [what, n] : analytics_) out << "  " << what << " x" << n << "\n";
    }
    return out.str();
}

}  // namespace app
