/*
 * Keeps a study's figures as counts and sums, not averages, so that adding runs and merging shards
 * are plain addition. of starts a summary with the study's identity, add takes in one finished
 * run, and merge takes in another summary after checking that both describe the same study and
 * list no shard in common. toJson and fromJson carry the summary between processes and into
 * summary.json; rates and means are worked out only while writing and are not read back. A new
 * figure therefore needs its line in add, merge, toJson and fromJson alike.
 */
#include "app/ads/StudySummary.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace adstool {

using nlohmann::json;
using nlohmann::ordered_json;

// Takes the identity that merge later compares; the counters start at zero from their
// initializers.
StudySummary StudySummary::of(const StudyPlan& plan) {
    StudySummary s;
    s.scenario = plan.scenarioPath.empty() ? "(built-in launch)" : plan.scenarioPath;
    s.runs = plan.runs;
    s.seed = plan.seed;
    s.seconds = plan.length.seconds;
    s.fps = plan.length.fps;
    s.shards = {plan.shard.text()};
    return s;
}

void StudySummary::add(const RunResult& run, const StudyPlan& plan) {
    const app::RunTally& t = run.tally;
    ++runsDone;
    runSeconds += t.seconds;
    for (const auto& [name, p] : t.placements) {
        PlacementStats& s = placements[name];
        s.requests += p.requests;
        s.served += p.served;
        for (const auto& [network, n] : p.shows) s.shows[network] += n;
        for (const auto& [how, n] : p.servedBy) s.servedBy[how] += n;
        // Only runs in which the placement served enter the sum and its divisor; counting the
        // others as zero would pull the mean down.
        if (p.firstServedAt) {
            ++s.firstServedRuns;
            s.firstServedSum += *p.firstServedAt;
        }
    }
    for (const auto& [name, n] : t.networks) {
        NetworkStats& s = networks[name];
        s.loads += n.loads;
        s.fills += n.fills;
        s.shows += n.shows;
    }
    bannerShows += t.bannerShows;
    rewardedCompletions += t.rewardedCompletions;
    if (t.firstAdAt) {
        ++firstAdRuns;
        firstAdSum += *t.firstAdAt;
        // Bins are one second wide and the last takes the rest: 0.4 s goes to bin 0, 12.7 s to bin
        // 12, and 60 s or 75 s to bin 60. The cap keeps the index inside the kBins + 1 entries.
        const auto bin = static_cast<std::size_t>(std::min<double>(kBins, std::floor(*t.firstAdAt / kBinSeconds)));
        ++firstAdHistogram[bin];
    }
    // A text without the ending " won" counts as lost.
    for (const auto& level : t.levels) (level.ends_with(" won") ? levelsWon : levelsLost)++;
    if (!t.failedActions.empty()) ++runsWithFailedActions;
    failedActions += static_cast<long>(t.failedActions.size());
    if (!t.fallbacks.empty()) {
        ++fallbackRunsTotal;
        // The total counts on past the limit while the list stops. Simulator::run goes through run
        // numbers upwards, so the entries kept are the shard's lowest seeds.
        if (fallbackRuns.size() < kMaxListedFallbacks)
            fallbackRuns.push_back({run.seed, t.fallbacks, plan.replayCommand(run.seed)});
    }
}

void StudySummary::merge(const StudySummary& o) {
    // The checks come before the first change, so a refused summary leaves this one intact. The
    // seconds are compared exactly, so they must survive the command line and JSON unrounded.
    if (o.scenario != scenario || o.runs != runs || o.seed != seed || o.seconds != seconds || o.fps != fps)
        throw std::runtime_error("not the same study: scenario, runs, seed, seconds and fps must agree");
    for (const auto& shard : o.shards)
        if (std::find(shards.begin(), shards.end(), shard) != shards.end())
            throw std::runtime_error("shard " + shard + " is counted twice");
    shards.insert(shards.end(), o.shards.begin(), o.shards.end());
    runsDone += o.runsDone;
    runSeconds += o.runSeconds;
    for (const auto& [name, p] : o.placements) {
        PlacementStats& s = placements[name];
        s.requests += p.requests;
        s.served += p.served;
        for (const auto& [k, n] : p.shows) s.shows[k] += n;
        for (const auto& [k, n] : p.servedBy) s.servedBy[k] += n;
        s.firstServedRuns += p.firstServedRuns;
        s.firstServedSum += p.firstServedSum;
    }
    for (const auto& [name, n] : o.networks) {
        NetworkStats& s = networks[name];
        s.loads += n.loads;
        s.fills += n.fills;
        s.shows += n.shows;
    }
    bannerShows += o.bannerShows;
    rewardedCompletions += o.rewardedCompletions;
    firstAdRuns += o.firstAdRuns;
    firstAdSum += o.firstAdSum;
    // Both histograms have kBins + 1 entries: the initializer makes them so and fromJson refuses
    // another size.
    for (std::size_t i = 0; i < firstAdHistogram.size(); ++i) firstAdHistogram[i] += o.firstAdHistogram[i];
    levelsWon += o.levelsWon;
    levelsLost += o.levelsLost;
    runsWithFailedActions += o.runsWithFailedActions;
    failedActions += o.failedActions;
    fallbackRunsTotal += o.fallbackRunsTotal;
    fallbackRuns.insert(fallbackRuns.end(), o.fallbackRuns.begin(), o.fallbackRuns.end());
    // Sorting before cutting keeps the lowest seeds. Since each part already holds its own lowest
    // ones, the order of merging does not matter: with a limit of 2, parts {1, 5} and {2, 9} give
    // {1, 2}.
    std::sort(fallbackRuns.begin(), fallbackRuns.end(), [](const FallbackRun& a, const FallbackRun& b) { return a.seed < b.seed; });
    if (fallbackRuns.size() > kMaxListedFallbacks) fallbackRuns.resize(kMaxListedFallbacks);
}

namespace {

// A zero divisor gives 0, not NaN, which JSON cannot hold: 30 served of 40 requests is 0.75, and 0
// of 0 is 0.
double ratio(double a, double b) { return b > 0 ? a / b : 0; }

}  // namespace

// The sums are written beside the means made from them, because fromJson needs the sums to go on
// adding. ordered_json keeps the keys in the order written here.
ordered_json StudySummary::toJson() const {
    ordered_json j;
    j["scenario"] = scenario;
    j["runs"] = runs;
    j["seed"] = seed;
    j["seconds"] = seconds;
    j["fps"] = fps;
    j["shards"] = shards;
    j["runs_done"] = runsDone;
    j["run_seconds"] = runSeconds;
    ordered_json ps = ordered_json::object();
    for (const auto& [name, p] : placements) {
        ordered_json o;
        o["requests"] = p.requests;
        o["served"] = p.served;
        o["fill_rate"] = ratio(p.served, p.requests);
        o["shows"] = p.shows;
        o["served_by"] = p.servedBy;
        o["first_served_runs"] = p.firstServedRuns;
        o["first_served_seconds_sum"] = p.firstServedSum;
        o["first_served_seconds_mean"] = ratio(p.firstServedSum, p.firstServedRuns);
        ps[name] = o;
    }
    j["placements"] = ps;
    ordered_json ns = ordered_json::object();
    for (const auto& [name, n] : networks)
        ns[name] = {{"loads", n.loads}, {"fills", n.fills}, {"shows", n.shows}, {"fill_rate", ratio(n.fills, n.loads)}};
    j["networks"] = ns;
    j["banner_shows"] = bannerShows;
    // runSeconds is the time summed over the runs: 90 banners in 1800 s are 90 / 30 = 3 a minute.
    j["banners_per_minute"] = ratio(bannerShows, runSeconds / 60.0);
    j["rewarded_completions"] = rewardedCompletions;
    // The bin width travels with the histogram so that fromJson can refuse counts made with other
    // bins.
    j["first_ad"] = {{"runs", firstAdRuns},
                     {"seconds_sum", firstAdSum},
                     {"seconds_mean", ratio(firstAdSum, firstAdRuns)},
                     {"bin_seconds", kBinSeconds},
                     {"histogram", firstAdHistogram}};
    j["levels"] = {{"won", levelsWon}, {"lost", levelsLost}};
    j["runs_with_failed_actions"] = runsWithFailedActions;
    j["failed_actions"] = failedActions;
    j["fallback_runs_total"] = fallbackRunsTotal;
    ordered_json list = ordered_json::array();
    for (const auto& f : fallbackRuns) list.push_back({{"seed", f.seed}, {"stages", f.stages}, {"replay", f.command}});
    j["fallback_runs"] = list;
    return j;
}

// at() and get() throw on a missing key or a wrong type, and the catch turns that into
// std::runtime_error. Text that is no JSON fails earlier, in the caller's parse.
StudySummary StudySummary::fromJson(const json& j) {
    try {
        StudySummary s;
        s.scenario = j.at("scenario").get<std::string>();
        s.runs = j.at("runs").get<int>();
        s.seed = j.at("seed").get<std::uint64_t>();
        s.seconds = j.at("seconds").get<double>();
        s.fps = j.at("fps").get<int>();
        s.shards = j.at("shards").get<std::vector<std::string>>();
        s.runsDone = j.at("runs_done").get<long>();
        s.runSeconds = j.at("run_seconds").get<double>();
        for (const auto& [name, o] : j.at("placements").items()) {
            PlacementStats& p = s.placements[name];
            p.requests = o.at("requests").get<long>();
            p.served = o.at("served").get<long>();
            p.shows = o.at("shows").get<std::map<std::string, long>>();
            p.servedBy = o.at("served_by").get<std::map<std::string, long>>();
            p.firstServedRuns = o.at("first_served_runs").get<long>();
            p.firstServedSum = o.at("first_served_seconds_sum").get<double>();
        }
        for (const auto& [name, o] : j.at("networks").items())
            s.networks[name] = {o.at("loads").get<long>(), o.at("fills").get<long>(), o.at("shows").get<long>()};
        s.bannerShows = j.at("banner_shows").get<long>();
        s.rewardedCompletions = j.at("rewarded_completions").get<long>();
        const json& first = j.at("first_ad");
        s.firstAdRuns = first.at("runs").get<long>();
        s.firstAdSum = first.at("seconds_sum").get<double>();
        s.firstAdHistogram = first.at("histogram").get<std::vector<long>>();
        // Counts are added bin by bin, so the number of bins and their width must both match. This
        // runtime_error is not a json::exception and passes the catch below unchanged.
        if (s.firstAdHistogram.size() != static_cast<std::size_t>(kBins + 1) || first.at("bin_seconds").get<double>() != kBinSeconds)
            throw std::runtime_error("first_ad.histogram has other bins than this program's");
        s.levelsWon = j.at("levels").at("won").get<long>();
        s.levelsLost = j.at("levels").at("lost").get<long>();
        s.runsWithFailedActions = j.at("runs_with_failed_actions").get<long>();
        s.failedActions = j.at("failed_actions").get<long>();
        s.fallbackRunsTotal = j.at("fallback_runs_total").get<long>();
        for (const auto& f : j.at("fallback_runs"))
            s.fallbackRuns.push_back(
                {f.at("seed").get<std::uint64_t>(), f.at("stages").get<std::vector<std::string>>(), f.at("replay").get<std::string>()});
        return s;
    } catch (const json::exception& e) {
        throw std::runtime_error(std::string("not a study summary: ") + e.what());
    }
}

}  // namespace adstool
