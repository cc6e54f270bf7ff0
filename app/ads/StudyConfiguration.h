#pragma once
// The configuration a study's runs are given, as its summary and page state it: each document in
// force (the local one from the scenario or the build, the account and global ones from the routes at
// the addresses the local one names), how it is served, and the SHA-256 of its plain text; then the
// effective configuration those documents make when all are applied, as `qel-ads inspect` shows it.

#include <nlohmann/json.hpp>

#include "app/Scenario.h"
#include "sdk/XML.h"

namespace adstool {

class StudyConfiguration {
public:
    // A document in force: as the game fetches it (`served`, encrypted or plain) and its plain text
    // (none when it cannot be read or decrypted, or is not served at all).
    struct Document {
        const char* role = "";  // "local", "account", "global"
        QelAdSdk::XML kind = QelAdSdk::XML::Local;
        std::string address;    // where the game fetches it; the file of the build's local document
        std::string how;        // how it is served, in words
        bool routed = false;    // served by a route of the scenario (else the build's file, or not at all)
        std::optional<std::string> served, plain;
    };
    static std::vector<Document> documents(const app::Scenario& scenario);

    // `scenario` as StudyInputs leaves it (documents turned into routes).
    static nlohmann::ordered_json of(const app::Scenario& scenario);
    // Lower-case hex SHA-256 of `bytes`.
    static std::string sha256(const std::string& bytes);
};

}  // namespace adstool
