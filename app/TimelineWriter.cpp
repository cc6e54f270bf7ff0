#include "app/TimelineWriter.h"

#include <sstream>
#include <stdexcept>

namespace app {

TimelineWriter::TimelineWriter(const std::string& path) {
    if (!path.empty()) {
        file_ = std::fopen(path.c_str(), "w");
        if (!file_) throw std::runtime_error("cannot write the timeline to '" + path + "'");
    }
    sink_ = qel::Timeline::global().addSink([this](const qel::TimelineEvent& e) { onEvent(e); });
}

TimelineWriter::~TimelineWriter() {
    qel::Timeline::global().removeSink(sink_);
    if (file_) std::fclose(file_);
}

void TimelineWriter::onEvent(const qel::TimelineEvent& e) {
    ++events_;
    ++kinds_[e.kind];
    if (e.kind == "scene") {
        scenes_.push_back(e.str("op") + " " + e.str("name") + " (" + e.str("index") + ") at " + std::to_string(e.at.t).substr(0, 6) + " s");
    } else if (e.kind == "ad") {
        ++ads_[e.str("network") + " " + e.str("format") + " " + e.str("op")];
    } else if (e.kind == "analytics") {
        ++analytics_[e.str("service") + " " + e.str("name")];
    }
    if (file_) {
        const std::string line = e.toJson();
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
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
