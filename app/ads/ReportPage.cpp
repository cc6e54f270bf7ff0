/*
 * Turns a finished StudySummary into one HTML page, built from top to bottom in a single string
 * stream. ReportPage::html first reshapes the placement and network maps into parallel vectors for
 * the bar charts, then writes the run header, tables, optional revenue, histogram and fallback
 * list. Sums over runs become averages or rates only here, where each divisor is chosen and
 * guarded against zero. The small helpers above it turn count maps into table cells.
 */
#include "app/ads/ReportPage.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/ads/Charts.h"
#include "app/ads/HtmlText.h"
#include "platform/crypto/Base64.h"

namespace adstool {

namespace {

// The result is finished HTML with its keys already escaped, such as "admob 12, fb 3", so callers
// insert it as it is; escaping it again would spoil the markup. An empty map gives a dash, which
// keeps the table cell from looking forgotten.
std::string joined(const std::map<std::string, long>& m) {
    std::string out;
    for (const auto& [k, n] : m) out += (out.empty() ? "" : ", ") + html::escape(k) + " " + std::to_string(n);
    return out.empty() ? "–" : out;
}

// Keys are integers, so nothing needs escaping; {0: 5, 2: 1} gives "step 0: 5, step 2: 1" in
// ascending step order.
std::string joinedSteps(const std::map<int, long>& m) {
    std::string out;
    for (const auto& [k, n] : m) out += (out.empty() ? "" : ", ") + std::string("step ") + std::to_string(k) + ": " + std::to_string(n);
    return out.empty() ? "–" : out;
}

// Uses find because the stats are const and a stage that served nothing may have no entry, which
// reads as 0.
long inHouse(const PlacementStats& p, int stage) {
    const auto it = p.inHouse.find(stage);
    return it == p.inHouse.end() ? 0 : it->second;
}

}  // namespace

// Inside this method `html` also names the method itself, but before :: the language looks up only
// namespaces and types, so html::escape still reaches the namespace. Names put straight into the
// markup go through escape first.
std::string ReportPage::html(const StudySummary& s) {
    using html::escape;
    using html::fixed;
    using html::percent;
    // These vectors run in parallel: index i in each belongs to placements[i]. Every pass must
    // push to all of them, or the bars would slide to the wrong label.
    std::vector<std::string> placements;
    std::vector<double> requests, byNetwork, byInHouse, notServed;
    for (const auto& [name, p] : s.placements) {
        placements.push_back(name);
        requests.push_back(static_cast<double>(p.requests));
        long network = 0;
        for (const auto& [k, n] : p.networks) network += n;
        byNetwork.push_back(static_cast<double>(network));
        // The in-house share is what is left of served() after the network counts, so it covers
        // all in-house stages together: 10 served with 7 by networks leaves 3.
        byInHouse.push_back(static_cast<double>(p.served() - network));
        notServed.push_back(static_cast<double>(p.unserved()));
    }
    std::vector<std::string> networks;
    std::vector<double> loads, answered, fills, shows;
    for (const auto& [name, formats] : s.networks) {
        // The chart has one group of bars per network, so its formats are summed first. Only these
        // four fields are filled in, so a chart figure drawn from another field of `all` needs its
        // sum added here.
        FormatStats all;
        for (const auto& [format, f] : formats) {
            all.loads += f.loads;
            all.filled += f.filled;
            all.failed += f.failed;
            all.shows += f.shows;
        }
        networks.push_back(name);
        loads.push_back(static_cast<double>(all.loads));
        answered.push_back(static_cast<double>(all.answered()));
        fills.push_back(static_cast<double>(all.filled));
        shows.push_back(static_cast<double>(all.shows));
    }

    std::ostringstream o;
    o << html::head("Ad study: " + s.scenario);
    // The last seed is the first plus runs minus one: seed 5 with 10 runs ends at 14. With zero
    // runs the offset is 0, which avoids casting -1 to a huge unsigned number.
    o << "<h1>Ad study</h1>\n<p>Scenario <code>" << escape(s.scenario) << "</code>: " << s.runsDone << " of " << s.runs
      << " runs (seeds " << s.seed << " to " << (s.seed + static_cast<std::uint64_t>(s.runs > 0 ? s.runs - 1 : 0)) << ", shards ";
    for (std::size_t i = 0; i < s.shards.size(); ++i) o << (i ? ", " : "") << escape(s.shards[i]);
    o << "), " << fixed(s.seconds, 1) << " s each at " << s.fps << " frames per second.</p>\n";
    // runsDone, not runs, is the divisor for the shares and averages below, so a partial study is
    // not diluted by runs that never arrived.
    if (!s.missingShards.empty()) {
        o << "<p class=\"warn\">Partial: " << s.runs - s.runsDone << " of " << s.runs << " runs are missing (";
        for (std::size_t i = 0; i < s.missingShards.size(); ++i) o << (i ? ", " : "") << "shard " << escape(s.missingShards[i]);
        o << "); every figure below is of the " << s.runsDone << " runs that are there.</p>\n";
    }
    o << html::configuration(s.configuration, s.documentsRead);
    // The time to the first ad is averaged over the runs that showed one: 12,000,000 microseconds
    // over 4 runs is 3 s. Banners are divided by the total run time in minutes, 6e7 microseconds
    // each: 90 shows in 1.8e9 microseconds, or 30 minutes, is 3. Each has a fallback text for a
    // zero divisor.
    o << "<ul><li>Runs that reached the in-house fallback: " << s.fallbackRunsTotal << " (" << percent(s.fallbackRunsTotal, s.runsDone)
      << ")</li><li>First ad on screen after launch: "
      << (s.firstAdRuns ? fixed(static_cast<double>(s.firstAdMicros) / 1e6 / static_cast<double>(s.firstAdRuns)) + " s on average" : "never")
      << " (in " << s.firstAdRuns << " runs)</li><li>Banners shown per minute: "
      << (s.runMicros > 0 ? fixed(static_cast<double>(s.bannerShows) / (static_cast<double>(s.runMicros) / 6e7)) : "–")
      << "</li><li>Rewarded completions: " << s.rewardedCompletions << "</li><li>Levels won " << s.levelsWon << ", lost "
      << s.levelsLost << "</li><li>Runs with scenario actions not carried out: " << s.runsWithFailedActions << "</li></ul>\n";

    o << "<h2>Placements</h2>\n"
      << html::image(Charts::groupedBars("Requests per placement and what served them", placements,
                                         {{"requests", requests}, {"a network", byNetwork}, {"in-house", byInHouse}, {"not served", notServed}}),
                     "Requests per placement and what served them");
    o << "<p>Every request ends one way: a network served it (at a step of its walk: the offers before the one that "
         "showed), an in-house stage did, or nothing was shown. Served and not served add up to the requests.</p>\n";
    o << "<table><tr><th>placement</th><th>requests</th><th>served by a network</th><th>walk step</th><th>in-house stage 1 "
         "(StartApp)</th><th>stage 2 (GIF)</th><th>stage 3 (full-screen)</th><th>not served</th><th>served</th>"
         "<th>first served after launch</th></tr>\n";
    // Goes through the same map as the chart vectors, so rows and bars share one order. The last
    // cell averages over the runs in which the placement was served, and shows a dash when there
    // were none.
    for (const auto& [name, p] : s.placements)
        o << "<tr><td>" << escape(name) << "</td><td>" << p.requests << "</td><td>" << joined(p.networks) << "</td><td>"
          << joinedSteps(p.steps) << "</td><td>" << inHouse(p, 1) << "</td><td>" << inHouse(p, 2) << "</td><td>" << inHouse(p, 3)
          << "</td><td>" << p.unserved() << "</td><td>" << percent(p.served(), p.requests) << "</td><td>"
          << (p.firstServedRuns ? fixed(static_cast<double>(p.firstServedMicros) / 1e6 / static_cast<double>(p.firstServedRuns)) + " s"
                                : "–")
          << "</td></tr>\n";
    o << "</table>\n";
    bool anyUnserved = false;
    // One pass decides whether the table is needed at all, so a study with nothing unserved gets
    // no bare heading.
    for (const auto& [name, p] : s.placements) anyUnserved |= !p.notServed.empty();
    if (anyUnserved) {
        o << "<h3>Not served, and why</h3>\n<table><tr><th>placement</th><th>reason</th><th>requests</th></tr>\n";
        for (const auto& [name, p] : s.placements)
            for (const auto& [why, n] : p.notServed)
                o << "<tr><td>" << escape(name) << "</td><td>" << escape(why) << "</td><td>" << n << "</td></tr>\n";
        o << "</table>\n";
    }

    o << "<h2>Networks</h2>\n"
      << html::image(Charts::groupedBars("Load calls, answers, fills and ads on screen per network", networks,
                                         {{"load calls", loads}, {"answered", answered}, {"filled", fills}, {"on screen", shows}}),
                     "Load calls, answers, fills and ads on screen per network");
    o << "<p>A load call is answered once (filled or failed), unless the network answers it from a load in flight or an ad it "
         "holds (coalesced) or the ad object asking went away first (dropped); the rest was unanswered when its run ended. The "
         "fill rate is fills over answered loads. A splash ad is fetched by its show: the show is its load call.</p>\n";
    o << "<table><tr><th>network</th><th>format</th><th>load calls</th><th>coalesced</th><th>filled</th><th>failed</th>"
         "<th>dropped</th><th>unanswered at the end</th><th>fill rate</th><th>on screen</th><th>clicks</th><th>rewards</th></tr>\n";
    // Here the formats stay apart, one row each, unlike in the chart above. The fill rate divides
    // by answered loads, not by load calls, so coalesced loads do not lower it.
    for (const auto& [name, formats] : s.networks)
        for (const auto& [format, f] : formats)
            o << "<tr><td>" << escape(name) << "</td><td>" << escape(format) << "</td><td>" << f.loads << "</td><td>" << f.coalesced
              << "</td><td>" << f.filled << "</td><td>" << f.failed << "</td><td>" << f.dropped << "</td><td>" << f.unanswered
              << "</td><td>" << percent(f.filled, f.answered()) << "</td><td>" << f.shows << "</td><td>" << f.clicks << "</td><td>"
              << f.rewards << "</td></tr>\n";
    o << "</table>\n";

    // A null model means the study ran without one, and the whole section is left out.
    if (!s.revenueModel.is_null()) {
        // Amounts are whole millionths of the currency unit summed over the runs; 3,000,000 over
        // 60 runs is 0.05 per session. The max keeps a study with no finished run from dividing by
        // zero.
        auto money = [&](long long millionths) {
            return fixed(static_cast<double>(millionths) / 1e6 / static_cast<double>(std::max<long>(1, s.runsDone)), 4);
        };
        o << "<h2>Revenue</h2>\n<p>From the revenue model (SHA-256 <code>" << escape(s.revenueModel.value("sha256", ""))
          << "</code>): its eCPMs times the ads on screen, in its currency, per session. It is a model of those inputs, not a "
             "forecast of real traffic.</p>\n<table><tr><th>revenue per session</th><th>amount</th></tr>\n<tr><td>total</td><td>"
          << money(s.revenue.total) << "</td></tr>\n";
        for (const auto& [name, v] : s.revenue.placements)
            o << "<tr><td>placement " << escape(name) << "</td><td>" << money(v) << "</td></tr>\n";
        for (const auto& [name, v] : s.revenue.networks)
            o << "<tr><td>network " << escape(name) << "</td><td>" << money(v) << "</td></tr>\n";
        o << "</table>\n";
    }

    o << "<h2>Time to the first ad</h2>\n"
      << html::image(Charts::histogram("Runs by time from launch to the first ad on screen", "seconds after launch",
                                       s.firstAdHistogram, StudySummary::kBinSeconds),
                     "Distribution of the time to the first ad");

    o << "<h2>Runs that reached the fallback</h2>\n";
    if (s.fallbackRuns.empty()) {
        o << "<p>None.</p>\n";
    } else {
        // The list may be shorter than the total, since the summary counts the fallback runs apart
        // from the ones it keeps; the note appears only then.
        if (s.fallbackRunsTotal > static_cast<long>(s.fallbackRuns.size()))
            o << "<p>The first " << s.fallbackRuns.size() << " of " << s.fallbackRunsTotal << " by seed.</p>\n";
        o << "<table><tr><th>seed</th><th>fallback stages</th><th>replay</th></tr>\n";
        for (const auto& f : s.fallbackRuns) {
            std::string stages;
            // The stages are joined raw and escaped once as a whole below.
            for (const auto& st : f.stages) stages += (stages.empty() ? "" : ", ") + st;
            o << "<tr><td>" << f.seed << "</td><td>" << escape(stages) << "</td><td><code>" << escape(f.command)
              << "</code></td></tr>\n";
        }
        o << "</table>\n";
    }
    o << "</body></html>\n";
    return o.str();
}

}  // namespace adstool
