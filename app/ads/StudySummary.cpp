/*
 * Counts what happened in the runs of an advertising study and turns the counts into JSON and
 * back. A summary starts from a plan with of(), grows by one run at a time through add(), and
 * takes in other partial summaries through merge(). The counters it sums are whole numbers, and
 * shares, means and rates are worked out only while toJson() writes. fromJson() reads back the
 * sums and skips those derived figures, so a summary that was read can be merged and written again
 * without rounding building up. A new counter therefore has to be handled in add(), merge(),
 * toJson() and fromJson() alike.
 */
#include "app/ads/StudySummary.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace adstool {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Rounds to the nearest microsecond before anything is summed: 1.2345678 s becomes 1234568. Adding
// integers gives the same total in whatever order runs are added, which adding doubles would not.
long long micros(double seconds) { return std::llround(seconds * 1e6); }
double inSeconds(long long micros) { return static_cast<double>(micros) / 1e6; }
// Gives 0 when there is nothing to divide by, so an empty study writes 0 and not NaN or infinity,
// which JSON cannot hold.
double ratio(double a, double b) { return b > 0 ? a / b : 0; }

// Adds key by key; a key not yet in `into` starts from zero. The value types may differ so that a
// run's own counters can be added to the wider ones kept here.
template <class K, class T, class V>
void addAll(std::map<K, T>& into, const std::map<K, V>& from) {
    for (const auto& [k, n] : from) into[k] += n;
}

// The counts of a placement, of one run's tally or of another summary.
template <class P>
void addCounts(PlacementStats& s, const P& o) {
    s.requests += o.requests;
    addAll(s.networks, o.networks);
    addAll(s.steps, o.steps);
    addAll(s.inHouse, o.inHouse);
    addAll(s.notServed, o.notServed);
    addAll(s.shows, o.shows);
}

// The first-serve sums are added here and not in addCounts(), because a single run's tally holds
// one optional time where a summary holds a count of runs and a sum.
void addStats(PlacementStats& s, const PlacementStats& o) {
    addCounts(s, o);
    s.firstServedRuns += o.firstServedRuns;
    s.firstServedMicros += o.firstServedMicros;
}

void addStats(FormatStats& s, const FormatStats& o) {
    s.loads += o.loads;
    s.coalesced += o.coalesced;
    s.filled += o.filled;
    s.failed += o.failed;
    s.dropped += o.dropped;
    s.unanswered += o.unanswered;
    s.shows += o.shows;
    s.clicks += o.clicks;
    s.rewards += o.rewards;
}

// JSON keys are strings, so the step numbers are written as text. The map is walked in numeric
// order and ordered_json keeps insertion order, so step 2 comes before step 10. fromJson() turns
// the keys back into integers.
ordered_json byStep(const std::map<int, long>& m) {
    ordered_json o = ordered_json::object();
    for (const auto& [k, n] : m) o[std::to_string(k)] = n;
    return o;
}

}  // namespace

// `steps` is left out on purpose: it counts the requests served by networks a second time, by walk
// step, and adding it would count them twice.
long PlacementStats::served() const {
    long n = 0;
    for (const auto& [k, v] : networks) n += v;
    for (const auto& [k, v] : inHouse) n += v;
    return n;
}

// Summed from the reasons and not taken as requests minus served(), so a request that was recorded
// with neither result shows up as a gap between the figures.
long PlacementStats::unserved() const {
    long n = 0;
    for (const auto& [k, v] : notServed) n += v;
    return n;
}

// These names are also the keys of "in_house" in a written summary, and fromJson() finds the stage
// by comparing against them. Changing the wording makes summaries written earlier unreadable.
std::string StudySummary::stageName(int stage) {
    switch (stage) {
        case 1: return "stage 1 startapp";
        case 2: return "stage 2 gif";
        case 3: return "stage 3 fullscreen";
    }
    return "stage " + std::to_string(stage);
}

// The counters stay at zero. `runs` is the number the plan asks for, while runsDone grows with
// add(). revenueModel stays null when the plan has no model, and toJson() and merge() both rely on
// that null.
StudySummary StudySummary::of(const StudyPlan& plan) {
    StudySummary s;
    s.scenario = plan.scenarioPath.empty() ? "(built-in launch)" : plan.scenarioPath;
    s.runs = plan.runs;
    s.seed = plan.seed;
    s.seconds = plan.length.seconds;
    s.fps = plan.length.fps;
    s.shards = {plan.shard.text()};
    s.configuration = plan.configuration;
    if (plan.revenue) s.revenueModel = plan.revenue->identity();
    return s;
}

// Takes in one finished run. Call it once for each run, since nothing here notices a seed that was
// added before.
void StudySummary::add(const RunResult& run, const StudyPlan& plan, const RevenueModel::Revenue* earned) {
    const app::RunTally& t = run.tally;
    if (earned) {
        revenue.total += earned->total;
        addAll(revenue.placements, earned->placements);
        addAll(revenue.networks, earned->networks);
    }
    ++runsDone;
    runMicros += micros(t.seconds);
    // The documents are joined in the order the tally lists them, so a run that read "local" and
    // then "global" counts under "local+global", and a run that read nothing counts under "none".
    std::string read;
    for (const auto& d : t.documentsRead) read += (read.empty() ? "" : "+") + d;
    ++documentsRead[read.empty() ? "none" : read];
    for (const auto& [name, p] : t.placements) {
        PlacementStats& s = placements[name];
        addCounts(s, p);
        // Runs in which the placement was never served add neither to the count nor to the sum, so
        // the mean in toJson() covers only the runs that did serve it.
        if (p.firstServedAt) {
            ++s.firstServedRuns;
            s.firstServedMicros += micros(*p.firstServedAt);
        }
    }
    for (const auto& [network, formats] : t.networks) {
        for (const auto& [format, f] : formats) {
            FormatStats& s = networks[network][format];
            s.loads += f.loads;
            s.coalesced += f.coalesced;
            s.filled += f.filled;
            s.failed += f.failed;
            s.dropped += f.dropped;
            s.unanswered += f.unanswered();
            s.shows += f.shows;
            s.clicks += f.clicks;
            s.rewards += f.rewards;
        }
    }
    bannerShows += t.bannerShows;
    rewardedCompletions += t.rewardedCompletions;
    if (t.firstAdAt) {
        ++firstAdRuns;
        firstAdMicros += micros(*t.firstAdAt);
        // Each bin is kBinSeconds wide and the last one, at index kBins, takes everything later.
        // With 1 s bins, 12.7 s falls in bin 12, while 60.0 s and 75 s both fall in bin 60.
        // Without the minimum, a late first ad would index past the end of the vector.
        const auto bin = static_cast<std::size_t>(std::min<double>(kBins, std::floor(*t.firstAdAt / kBinSeconds)));
        ++firstAdHistogram[bin];
    }
    // The result is read from the end of the text: an entry that does not end in " won" counts as
    // lost.
    for (const auto& level : t.levels) (level.ends_with(" won") ? levelsWon : levelsLost)++;
    if (!t.failedActions.empty()) ++runsWithFailedActions;
    failedActions += static_cast<long>(t.failedActions.size());
    if (!t.fallbacks.empty()) {
        // The total goes on counting after the list is full, so it can be larger than the number
        // of runs listed. Entries are appended in the order of the calls; only merge() sorts them
        // by seed.
        ++fallbackRunsTotal;
        if (fallbackRuns.size() < kMaxListedFallbacks)
            fallbackRuns.push_back({run.seed, t.fallbacks, plan.replayCommand(run.seed)});
    }
}

// Every comparison comes before the first addition, so a refused summary leaves the sums of this
// one as they were.
void StudySummary::merge(const StudySummary& o) {
    if (!sameStudy(o)) throw std::runtime_error("not the same study: scenario, runs, seed, seconds and fps must agree");
    // Converting to plain json sorts the object keys. Two ordered_json values compare in key
    // order, so without the conversion the same configuration written in another order would be
    // refused.
    if (json(o.configuration) != json(configuration))
        throw std::runtime_error("not the same study: it ran under other documents (see \"configuration\")");
    // A summary without a model holds null here, so it does not merge with one that has a model.
    if (json(o.revenueModel) != json(revenueModel)) throw std::runtime_error("not the same study: another revenue model");
    addShards(o);
    runsDone += o.runsDone;
    runMicros += o.runMicros;
    addAll(documentsRead, o.documentsRead);
    for (const auto& [name, p] : o.placements) addStats(placements[name], p);
    for (const auto& [network, formats] : o.networks)
        for (const auto& [format, f] : formats) addStats(networks[network][format], f);
    bannerShows += o.bannerShows;
    rewardedCompletions += o.rewardedCompletions;
    firstAdRuns += o.firstAdRuns;
    firstAdMicros += o.firstAdMicros;
    // Bins are added index by index, which needs both vectors to have the same length. The member
    // initialiser and the size check in fromJson() provide that.
    for (std::size_t i = 0; i < firstAdHistogram.size(); ++i) firstAdHistogram[i] += o.firstAdHistogram[i];
    levelsWon += o.levelsWon;
    levelsLost += o.levelsLost;
    runsWithFailedActions += o.runsWithFailedActions;
    failedActions += o.failedActions;
    fallbackRunsTotal += o.fallbackRunsTotal;
    revenue.total += o.revenue.total;
    addAll(revenue.placements, o.revenue.placements);
    addAll(revenue.networks, o.revenue.networks);
    // The lists are joined, sorted by seed and then cut, so the lowest seeds stay whichever part
    // is merged first. Two parts with 700 and 600 listed runs give 1300 entries, of which the
    // first 1000 are kept, while fallbackRunsTotal still says 1300.
    fallbackRuns.insert(fallbackRuns.end(), o.fallbackRuns.begin(), o.fallbackRuns.end());
    std::sort(fallbackRuns.begin(), fallbackRuns.end(), [](const FallbackRun& a, const FallbackRun& b) { return a.seed < b.seed; });
    if (fallbackRuns.size() > kMaxListedFallbacks) fallbackRuns.resize(kMaxListedFallbacks);
}

ordered_json StudySummary::toJson() const {
    ordered_json j;
    writeStudy(j);
    j["configuration"] = configuration;
    writeShards(j);
    j["runs_done"] = runsDone;
    j["run_microseconds"] = runMicros;
    j["documents_read"] = documentsRead;
    ordered_json ps = ordered_json::object();
    for (const auto& [name, p] : placements) {
        ordered_json o;
        o["requests"] = p.requests;
        o["served"] = p.served();
        o["not_served"] = p.unserved();
        // 30 served out of 40 requests gives 0.75; a placement without requests gives 0.
        o["served_share"] = ratio(static_cast<double>(p.served()), static_cast<double>(p.requests));
        o["by_network"] = p.networks;
        o["walk_steps"] = byStep(p.steps);
        ordered_json inHouse = ordered_json::object();
        for (const auto& [stage, n] : p.inHouse) inHouse[stageName(stage)] = n;
        o["in_house"] = inHouse;
        o["not_served_by_reason"] = p.notServed;
        o["shows"] = p.shows;
        o["first_served_runs"] = p.firstServedRuns;
        o["first_served_microseconds_sum"] = p.firstServedMicros;
        o["first_served_seconds_mean"] = ratio(inSeconds(p.firstServedMicros), static_cast<double>(p.firstServedRuns));
        ps[name] = o;
    }
    j["placements"] = ps;
    ordered_json ns = ordered_json::object();
    for (const auto& [network, formats] : networks) {
        ordered_json byFormat = ordered_json::object();
        // The fill rate divides by the answered calls, not by all load calls: 8 filled, 2 failed
        // and 5 still unanswered give 0.8.
        for (const auto& [format, f] : formats)
            byFormat[format] = {{"load_requests", f.loads},       {"coalesced", f.coalesced},
                                {"filled", f.filled},             {"failed", f.failed},
                                {"dropped", f.dropped},           {"unanswered_at_end", f.unanswered},
                                {"fill_rate", ratio(static_cast<double>(f.filled), static_cast<double>(f.answered()))},
                                {"shows", f.shows},               {"clicks", f.clicks},
                                {"rewards", f.rewards}};
        ns[network] = byFormat;
    }
    j["networks"] = ns;
    j["banner_shows"] = bannerShows;
    // Measured against the summed length of the runs: 90 banners over 1,800,000,000 microseconds,
    // which is 30 minutes, give 3 a minute.
    j["banners_per_minute"] = ratio(static_cast<double>(bannerShows), inSeconds(runMicros) / 60.0);
    j["rewarded_completions"] = rewardedCompletions;
    j["first_ad"] = {{"runs", firstAdRuns},
                     {"microseconds_sum", firstAdMicros},
                     {"seconds_mean", ratio(inSeconds(firstAdMicros), static_cast<double>(firstAdRuns))},
                     {"bin_seconds", kBinSeconds},
                     {"histogram", firstAdHistogram}};
    j["levels"] = {{"won", levelsWon}, {"lost", levelsLost}};
    j["runs_with_failed_actions"] = runsWithFailedActions;
    j["failed_actions"] = failedActions;
    j["fallback_runs_total"] = fallbackRunsTotal;
    ordered_json list = ordered_json::array();
    for (const auto& f : fallbackRuns) list.push_back({{"seed", f.seed}, {"stages", f.stages}, {"replay", f.command}});
    j["fallback_runs"] = list;
    // The block is left out entirely without a model, and fromJson() takes its absence to mean the
    // same. "per_session" divides by all runs done, including those that earned nothing: 2,500,000
    // millionths over 5 runs give 0.5.
    if (!revenueModel.is_null())
        j["revenue"] = {{"model", revenueModel},
                        {"total_millionths", revenue.total},
                        {"per_session", ratio(static_cast<double>(revenue.total) / 1e6, static_cast<double>(runsDone))},
                        {"placements_millionths", revenue.placements},
                        {"networks_millionths", revenue.networks}};
    return j;
}

StudySummary StudySummary::fromJson(const ordered_json& j) {
    // The runtime_errors thrown inside this block carry their own message and match none of the
    // handlers below, so they reach the caller unchanged. The handlers reword what the JSON
    // library and std::stoi throw.
    try {
        StudySummary s;
        s.readStudy(j);
        s.configuration = j.at("configuration");
        s.runsDone = j.at("runs_done").get<long>();
        s.runMicros = j.at("run_microseconds").get<long long>();
        s.documentsRead = j.at("documents_read").get<std::map<std::string, long>>();
        for (const auto& [name, o] : j.at("placements").items()) {
            PlacementStats& p = s.placements[name];
            p.requests = o.at("requests").get<long>();
            p.networks = o.at("by_network").get<std::map<std::string, long>>();
            for (const auto& [k, n] : o.at("walk_steps").items()) p.steps[std::stoi(k)] = n.get<long>();
            for (const auto& [k, n] : o.at("in_house").items()) {
                // 0 stands for no match, since the stages that can be read are 1 to 3.
                int stage = 0;
                for (int i = 1; i <= 3; ++i)
                    if (k == stageName(i)) stage = i;
                if (stage == 0) throw std::runtime_error("placements." + name + ".in_house: unknown stage \"" + k + "\"");
                p.inHouse[stage] = n.get<long>();
            }
            p.notServed = o.at("not_served_by_reason").get<std::map<std::string, long>>();
            p.shows = o.at("shows").get<std::map<std::string, long>>();
            p.firstServedRuns = o.at("first_served_runs").get<long>();
            p.firstServedMicros = o.at("first_served_microseconds_sum").get<long long>();
        }
        for (const auto& [network, formats] : j.at("networks").items()) {
            for (const auto& [format, o] : formats.items()) {
                FormatStats& f = s.networks[network][format];
                f.loads = o.at("load_requests").get<long>();
                f.coalesced = o.at("coalesced").get<long>();
                f.filled = o.at("filled").get<long>();
                f.failed = o.at("failed").get<long>();
                f.dropped = o.at("dropped").get<long>();
                f.unanswered = o.at("unanswered_at_end").get<long>();
                f.shows = o.at("shows").get<long>();
                f.clicks = o.at("clicks").get<long>();
                f.rewards = o.at("rewards").get<long>();
            }
        }
        s.bannerShows = j.at("banner_shows").get<long>();
        s.rewardedCompletions = j.at("rewarded_completions").get<long>();
        // `j` is an ordered_json, so this converts it into a temporary json, which the const
        // reference keeps alive until the end of the block.
        const json& first = j.at("first_ad");
        s.firstAdRuns = first.at("runs").get<long>();
        s.firstAdMicros = first.at("microseconds_sum").get<long long>();
        s.firstAdHistogram = first.at("histogram").get<std::vector<long>>();
        // Checked here because merge() adds histograms bin by bin: counts taken with another width
        // or number of bins would be added to the wrong times.
        if (s.firstAdHistogram.size() != static_cast<std::size_t>(kBins + 1) || first.at("bin_seconds").get<double>() != kBinSeconds)
            throw std::runtime_error("first_ad.histogram has other bins than this program's");
        s.levelsWon = j.at("levels").at("won").get<long>();
        s.levelsLost = j.at("levels").at("lost").get<long>();
        s.runsWithFailedActions = j.at("runs_with_failed_actions").get<long>();
        s.failedActions = j.at("failed_actions").get<long>();
        s.fallbackRunsTotal = j.at("fallback_runs_total").get<long>();
        if (j.contains("revenue")) {
            const auto& r = j.at("revenue");
            s.revenueModel = r.at("model");
            s.revenue.total = r.at("total_millionths").get<long long>();
            s.revenue.placements = r.at("placements_millionths").get<std::map<std::string, long long>>();
            s.revenue.networks = r.at("networks_millionths").get<std::map<std::string, long long>>();
        }
        for (const auto& f : j.at("fallback_runs"))
            s.fallbackRuns.push_back(
                {f.at("seed").get<std::uint64_t>(), f.at("stages").get<std::vector<std::string>>(), f.at("replay").get<std::string>()});
        return s;
    } catch (const json::exception& e) {
        throw std::runtime_error(std::string("not a study summary: ") + e.what());
    } catch (const std::invalid_argument&) {
        throw std::runtime_error(std::string("not a study summary: a walk step that is not a number"));
    } catch (const std::out_of_range&) {
        throw std::runtime_error(std::string("not a study summary: a walk step out of range"));
    }
}

}  // namespace adstool
