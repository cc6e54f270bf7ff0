#pragma once
// Read-backs over timeline events shared by the tests that check what ad calls did.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Timeline.h"

namespace qeltest {

using Events = std::vector<qel::TimelineEvent>;

// "network/format/op" of every ad call or event, in order; only those with `op` when it is given.
inline std::vector<std::string> adOps(const Events& events, std::string_view op = {}) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        if (e.kind != "ad" || (!op.empty() && e.str("op") != op)) continue;
        out.push_back(e.str("network") + "/" + e.str("format") + "/" + e.str("op"));
    }
    return out;
}

// Names of the Flurry events, in order (every analytics event reaches Flurry).
inline std::vector<std::string> analyticsNames(const Events& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.kind == "analytics" && e.str("service") == "flurry") out.push_back(e.str("name"));
    return out;
}

inline std::vector<std::string> logLines(const Events& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.kind == "log") out.push_back(e.str("text"));
    return out;
}

inline std::size_t countOf(const std::vector<std::string>& v, std::string_view s) {
    std::size_t n = 0;
    for (const auto& x : v) n += x == s;
    return n;
}

inline bool contains(const std::vector<std::string>& v, std::string_view s) { return countOf(v, s) > 0; }

}  // namespace qeltest
