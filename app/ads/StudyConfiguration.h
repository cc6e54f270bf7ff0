#pragma once
// The configuration a study's runs are given, as its summary and page state it: each document in
// force (the local one from the scenario or the build, the account and global ones from the routes at
// the addresses the local one names), how it is served, and the SHA-256 of its plain text; then the
// effective configuration those documents make when all are applied, as `qel-ads inspect` shows it.

#include <nlohmann/json.hpp>

#include "app/Scenario.h"

namespace adstool {

class StudyConfiguration {
public:
    // `scenario` as Simulator::prepare leaves it (documents turned into routes).
    static nlohmann::ordered_json of(const app::Scenario& scenario);
    // Lower-case hex SHA-256 of `bytes`.
    static std::string sha256(const std::string& bytes);
};

}  // namespace adstool
