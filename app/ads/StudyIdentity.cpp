/*
 * Decides whether two summaries belong to one study, joins their shard lists, and moves the
 * identity to and from JSON. Adding shards compares shard names only, so sameStudy has to be asked
 * first.
 */
#include "app/ads/StudyIdentity.h"

#include <algorithm>
#include <stdexcept>

namespace adstool {

bool StudyIdentity::sameStudy(const StudyIdentity& o) const {
    // Exact comparison, the seconds included; shards are left out because parts of one study
    // differ in them.
    return o.scenario == scenario && o.runs == runs && o.seed == seed && o.seconds == seconds && o.fps == fps;
}

void StudyIdentity::addShards(const StudyIdentity& o) {
    // The whole list is checked before anything is added, so a throw leaves the shards as they
    // were.
    for (const auto& shard : o.shards)
        if (std::find(shards.begin(), shards.end(), shard) != shards.end()) throw std::runtime_error("shard " + shard + " is counted twice");
    shards.insert(shards.end(), o.shards.begin(), o.shards.end());
}

void StudyIdentity::writeStudy(nlohmann::ordered_json& j) const {
    j["scenario"] = scenario;
    j["runs"] = runs;
    j["seed"] = seed;
    j["seconds"] = seconds;
    j["fps"] = fps;
}

void StudyIdentity::writeShards(nlohmann::ordered_json& j) const {
    j["shards"] = shards;
    if (!missingShards.empty()) j["missing_shards"] = missingShards;
}

void StudyIdentity::readStudy(const nlohmann::ordered_json& j) {
    scenario = j.at("scenario").get<std::string>();
    runs = j.at("runs").get<int>();
    seed = j.at("seed").get<std::uint64_t>();
    seconds = j.at("seconds").get<double>();
    fps = j.at("fps").get<int>();
    shards = j.at("shards").get<std::vector<std::string>>();
    // Written only when not empty, so its absence is no error.
    if (j.contains("missing_shards")) missingShards = j.at("missing_shards").get<std::vector<std::string>>();
}

}  // namespace adstool
