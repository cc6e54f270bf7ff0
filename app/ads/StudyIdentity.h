#pragma once
// What makes runs one study, for a study's summary and a comparison's alike: runs of which scenario,
// from which seed, how long, at what frame rate, and which shards of it a summary holds (and, merged
// with --partial, which it is short of). Summaries merge only with their own study's shards.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace adstool {

struct StudyIdentity {
    std::string scenario;
    int runs = 0;
    std::uint64_t seed = 0;
    double seconds = 0;
    int fps = 0;
    std::vector<std::string> shards;
    std::vector<std::string> missingShards;

    bool sameStudy(const StudyIdentity& other) const;
    // Adds the other part's shards; throws std::runtime_error when one is counted already.
    void addShards(const StudyIdentity& other);

    // "scenario", "runs", "seed", "seconds", "fps" (and "shards", "missing_shards" apart, where each
    // summary puts them).
    void writeStudy(nlohmann::ordered_json& j) const;
    void writeShards(nlohmann::ordered_json& j) const;
    // Throws nlohmann's exceptions.
    void readStudy(const nlohmann::ordered_json& j);
};

}  // namespace adstool
