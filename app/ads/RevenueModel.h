#pragma once
// A revenue model: the eCPM each network's ad format earns (per thousand ads on screen), and, where a
// row says so, the fill and latency the sandbox plans that network's format with, for a country, an
// hour of the day, or both. It turns a run's ads on screen into expected revenue. It is a model of its
// inputs, not a forecast of real traffic: the figures are as good as the eCPMs and fills put in.
//
// The file is CSV with a header naming its columns: network, format, ecpm (required), fill, latency,
// country, hour (optional; an empty cell is "not given"). A format of "*" is every format. Each run is
// given a country (drawn by the --countries shares, else evenly over the countries the rows name) and
// an hour (drawn evenly, when a row names an hour) from its seed alone, so both sides of a comparison
// run in the same place and hour. The most specific row wins: country and hour, country, hour, neither.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SessionTally.h"
#include "app/ads/PlanSweep.h"

namespace adstool {

class RevenueModel {
public:
    struct Row {
        std::string network, format;  // format "*": every format
        double ecpm = 0;
        std::optional<double> fill, latency;
        std::string country;  // "": every country
        int hour = -1;        // -1: every hour
        int line = 0;
    };
    // Where and when a run takes place.
    struct Context {
        std::string country;
        int hour = -1;
    };
    // Revenue in millionths of the eCPMs' currency, whole numbers so that sums are exact.
    struct Revenue {
        long long total = 0;
        std::map<std::string, long long> placements;  // "native and other" for what no placement served
        std::map<std::string, long long> networks;
    };

    // Throws std::runtime_error naming the file and line.
    static RevenueModel read(const std::string& path);
    // "US=0.5,IN=0.3,BR=0.2": each run's country by these shares; throws std::runtime_error.
    void setCountries(const std::string& text);

    Context contextOf(std::uint64_t seed) const;
    // The plan changes of the rows that give a fill or latency, for that context.
    std::vector<PlanOverride> overrides(const Context& context) const;
    Revenue revenue(const app::RunTally& tally, const Context& context) const;
    // Millionths earned by `shows` ads of the network's format.
    long long earned(const std::string& network, const std::string& format, long long shows, const Context& context) const;

    const std::vector<Row>& rows() const { return rows_; }
    // What identifies the model: the file's hash and the country shares.
    nlohmann::ordered_json identity() const;

private:
    const Row* match(const std::string& network, const std::string& format, const Context& context) const;

    std::vector<Row> rows_;
    std::string sha256_;
    std::vector<std::pair<std::string, double>> countries_;  // shares, summing to 1
    bool hours_ = false;
};

}  // namespace adstool
