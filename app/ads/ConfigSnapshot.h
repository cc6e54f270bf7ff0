#pragma once
// The effective configuration as the SDK holds it right now, read from its own static fields: source
// kind, identifiers per network, flags, texts and counts, every placement's order (or round-robin
// cycle) and native priority, and the cross-promotion lists. As JSON, so two snapshots compare key by key.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace adstool {

struct Change {
    std::string key;  // JSON pointer, e.g. "/flags/AdmobFill"
    nlohmann::json before;
    nlohmann::json after;
};

class ConfigSnapshot {
public:
    static nlohmann::ordered_json capture();
    static std::vector<Change> diff(const nlohmann::ordered_json& before, const nlohmann::ordered_json& after);
    // Placement names in id order (0 to 8).
    static const char* placementName(int mpId);
    static std::string kindName();
};

}  // namespace adstool
