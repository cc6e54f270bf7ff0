/*
 * Stamps events, passes them to the sinks and optionally keeps them in memory for queries. Queries
 * compare fields as text, using the same JSON conversion that toJson uses for output. Sinks still
 * receive events when retention is off, but find, count and logLines see only what was kept.
 */
#include "platform/engine/Timeline.h"

#include <nlohmann/json.hpp>

namespace qel {

namespace {
nlohmann::json toJsonValue(const FieldValue& v) {
    return std::visit(
        [](const auto& x) -> nlohmann::json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                return nullptr;
            } else {
                return x;
            }
        },
        v);
}
}  // namespace

const FieldValue* TimelineEvent::get(std::string_view name) const {
    for (const auto& f : fields) {
        if (f.name == name) return &f.value;
    }
    return nullptr;
}

std::string TimelineEvent::str(std::string_view name) const {
    const FieldValue* v = get(name);
    if (!v) return "";
    if (const auto* s = std::get_if<std::string>(v)) return *s;
    // Non-string values are compared in this spelling: the integer 3 is \"3\", the double 25 is
    // \"25.0\", a flag is \"true\" and null is \"null\".
    return toJsonValue(*v).dump();
}

bool TimelineEvent::matches(std::string_view k,
                            std::initializer_list<std::pair<std::string_view, std::string_view>> where) const {
    if (kind != k) return false;
    for (const auto& [name, value] : where) {
        // The presence check matters because str gives an empty text for an absent field, which
        // would otherwise match an expected empty value.
        if (!get(name) || str(name) != value) return false;
    }
    return true;
}

std::string TimelineEvent::toJson() const {
    // The ordered variant keeps insertion order, so the stamp and kind lead each line. A field
    // named like one of those four keys replaces its value.
    nlohmann::ordered_json j;
    j["frame"] = at.frame;
    j["t"] = at.t;
    j["rt"] = at.rt;
    j["kind"] = kind;
    for (const auto& f : fields) j[f.name] = toJsonValue(f.value);
    // An indent of -1 keeps the event on one line, and invalid UTF-8 is replaced instead of making
    // dump throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Timeline& Timeline::global() {
    static Timeline timeline;
    return timeline;
}

void Timeline::record(std::string kind, std::vector<Field> fields) {
    // Without a clock the stamp is all zeros.
    TimelineEvent e{clock_ ? clock_() : TimeStamp{}, std::move(kind), std::move(fields)};
    // Sinks run before the event is stored, so a sink that queries the timeline does not find it
    // yet. A sink must not add or remove sinks, since the list is being iterated.
    for (auto& [id, sink] : sinks_) sink(e);
    if (retain_) events_.push_back(std::move(e));
}

int Timeline::addSink(Sink sink) {
    sinks_.emplace_back(nextSink_, std::move(sink));
    // Ids count up from 1 and are not reused after removal.
    return nextSink_++;
}

void Timeline::removeSink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

// The pointers refer into the retained events: recording another event may move them and clear
// destroys them, so use the result before either happens.
std::vector<const TimelineEvent*> Timeline::find(
    std::string_view kind, std::initializer_list<std::pair<std::string_view, std::string_view>> where) const {
    std::vector<const TimelineEvent*> out;
    for (const auto& e : events_) {
        if (e.matches(kind, where)) out.push_back(&e);
    }
    return out;
}

std::size_t Timeline::count(std::string_view kind,
                            std::initializer_list<std::pair<std::string_view, std::string_view>> where) const {
    return find(kind, where).size();
}

std::vector<std::string> Timeline::logLines() const {
    std::vector<std::string> out;
    for (const auto& e : events_) {
        if (e.kind == "log") out.push_back(e.str("text"));
    }
    return out;
}

void record(std::string kind, std::vector<Field> fields) { Timeline::global().record(std::move(kind), std::move(fields)); }

}  // namespace qel
