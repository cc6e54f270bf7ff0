#pragma once
// Streams the timeline of a run to a JSON Lines file and keeps the short summary the host prints.

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Timeline.h"

namespace app {

class TimelineWriter {
public:
    // An empty path writes no file. Throws std::runtime_error (one line naming the path) when the file cannot
    // be created.
    explicit TimelineWriter(const std::string& path);
    ~TimelineWriter();
    TimelineWriter(const TimelineWriter&) = delete;
    TimelineWriter& operator=(const TimelineWriter&) = delete;

    // Stops streaming, then flushes and closes the file. Returns the first write or close error as one line
    // ("cannot write the timeline to 'PATH': REASON"), empty when the file is complete.
    std::optional<std::string> finish();

    // Writes what is buffered, so that the file shows the run so far (the window does once a frame).
    void flush() {
        if (file_ && !error_) std::fflush(file_);
    }

    // A few readable lines: scenes in load order, ad and analytics activity, event counts per kind.
    std::string summary() const;

private:
    void onEvent(const qel::TimelineEvent& e);

    void fail(int error);

    std::string path_;
    std::FILE* file_ = nullptr;
    std::optional<std::string> error_;
    int sink_ = 0;
    std::map<std::string, std::size_t> kinds_;
    std::vector<std::string> scenes_;
    std::map<std::string, std::size_t> ads_;
    std::map<std::string, std::size_t> analytics_;
    std::size_t events_ = 0;
};

}  // namespace app
