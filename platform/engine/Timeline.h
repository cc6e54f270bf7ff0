#pragma once
// The timeline: every observable act of a run as one event (kind plus named fields), stamped with the
// engine's frame, game time and real time. Tests assert on it; the headless host writes it as JSON Lines.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qel {

using FieldValue = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string>;

struct Field {
    std::string name;
    FieldValue value;

    Field(std::string n, const char* v) : name(std::move(n)), value(std::string(v ? v : "")) {}
    Field(std::string n, std::string_view v) : name(std::move(n)), value(std::string(v)) {}
    Field(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    Field(std::string n, bool v) : name(std::move(n)), value(v) {}
    Field(std::string n, int v) : name(std::move(n)), value(std::int64_t{v}) {}
    Field(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
    Field(std::string n, double v) : name(std::move(n)), value(v) {}
    Field(std::string n, std::nullptr_t) : name(std::move(n)), value(nullptr) {}
};

struct TimeStamp {
    std::int64_t frame = 0;
    double t = 0;   // game time
    double rt = 0;  // real time since start
};

struct TimelineEvent {
    TimeStamp at;
    std::string kind;
    std::vector<Field> fields;

    const FieldValue* get(std::string_view name) const;
    // The field as text ("" when absent; numbers and flags in their JSON spelling).
    std::string str(std::string_view name) const;
    // True when every given field is present with the given text (see str()).
    bool matches(std::string_view kind, std::initializer_list<std::pair<std::string_view, std::string_view>> where) const;
    std::string toJson() const;
};

class Timeline {
public:
    using Sink = std::function<void(const TimelineEvent&)>;
    using Clock = std::function<TimeStamp()>;

    // The one timeline of the process; every service records into it.
    static Timeline& global();

    void record(std::string kind, std::vector<Field> fields);

    const std::vector<TimelineEvent>& events() const { return events_; }
    void clear() { events_.clear(); }
    // Keeping every event in memory is what tests need; a long headless run only streams to its sink.
    void setRetain(bool retain) { retain_ = retain; }
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // Returns an id for removeSink.
    int addSink(Sink sink);
    void removeSink(int id);

    // Queries over the retained events.
    std::vector<const TimelineEvent*> find(std::string_view kind,
                                           std::initializer_list<std::pair<std::string_view, std::string_view>> where = {}) const;
    std::size_t count(std::string_view kind,
                      std::initializer_list<std::pair<std::string_view, std::string_view>> where = {}) const;
    // Texts of all "log" events, in order.
    std::vector<std::string> logLines() const;

private:
    std::vector<TimelineEvent> events_;
    std::vector<std::pair<int, Sink>> sinks_;
    Clock clock_;
    int nextSink_ = 1;
    bool retain_ = true;
};

// Shorthand for Timeline::global().record(...).
void record(std::string kind, std::vector<Field> fields);

}  // namespace qel
