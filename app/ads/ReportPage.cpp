/*
 * Renders the summary of an ad study as one HTML page held in a string. The figures per placement
 * and per network are first copied into parallel vectors for the charts, and the page is then
 * written from top to bottom: run totals, two tables with bar charts, a histogram, and the runs
 * that reached the fallback. Charts are embedded as base64 PNG data, so the page needs no files
 * beside it. Names and commands from the study go through escape() before they enter the markup.
 */
#include "app/ads/ReportPage.h"

#include <cstdio>
#include <set>
#include <sstream>

#include "app/ads/Charts.h"
#include "platform/crypto/Base64.h"

namespace adstool {

namespace {

// Covers text between tags and values in double quotes. Single quotes pass unchanged, so an
// attribute filled from this must be written with double quotes.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The buffer holds 64 bytes, and snprintf cuts a longer number short instead of writing past it.
std::string fixed(double v, int digits = 2) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// A no-break space: a narrow column must not put the sign on a line of its own.
std::string percent(double a, double b) { return b > 0 ? fixed(100.0 * a / b, 1) + "&#160;%" : "–"; }

// The width and height are the constants of the chart drawing, so the browser can lay out the page
// at the right size before it decodes the picture.
std::string image(const std::vector<std::uint8_t>& png, const std::string& alt) {
    return "<img alt=\"" + escape(alt) + "\" width=\"" + std::to_string(Charts::kWidth) + "\" height=\"" +
           std::to_string(Charts::kHeight) + "\" src=\"data:image/png;base64," + qel::Base64::encode(png) + "\">\n";
}

// Escapes the keys itself, so callers put the result into a cell as it is. A map with "admob" 3
// and "fb" 1 gives "admob 3, fb 1", and an empty one gives a dash.
std::string joined(const std::map<std::string, long>& m) {
    std::string out;
    for (const auto& [k, n] : m) out += (out.empty() ? "" : ", ") + escape(k) + " " + std::to_string(n);
    return out.empty() ? "–" : out;
}

}  // namespace

std::string ReportPage::html(const StudySummary& s) {
    // The three vectors are filled in the same pass because the chart matches names and values by
    // index.
    std::vector<std::string> placements;
    std::vector<double> requests, served;
    for (const auto& [name, p] : s.placements) {
        placements.push_back(name);
        requests.push_back(static_cast<double>(p.requests));
        served.push_back(static_cast<double>(p.served));
    }
    std::vector<std::string> networks;
    std::vector<double> loads, fills, shows;
    for (const auto& [name, n] : s.networks) {
        networks.push_back(name);
        loads.push_back(static_cast<double>(n.loads));
        fills.push_back(static_cast<double>(n.fills));
        shows.push_back(static_cast<double>(n.shows));
    }

    std::ostringstream o;
    o << "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Ad study: " << escape(s.scenario)
      << "</title>\n<style>body{font-family:sans-serif;margin:2em;color:#222}table{border-collapse:collapse;margin:1em 0}"
         "td,th{border:1px solid #bbb;padding:4px 8px;text-align:right}th{background:#eee}td:first-child,th:first-child{"
         "text-align:left}code{background:#f4f4f4;padding:1px 4px}</style></head><body>\n";
    o << "<h1>Ad study</h1>\n<p>Scenario <code>" << escape(s.scenario) << "</code>: " << s.runsDone << " of " << s.runs
      << " runs (seeds " << s.seed << " to " << (s.seed + static_cast<std::uint64_t>(s.runs > 0 ? s.runs - 1 : 0)) << ", shards ";
    for (std::size_t i = 0; i < s.shards.size(); ++i) o << (i ? ", " : "") << escape(s.shards[i]);
    o << "), " << fixed(s.seconds, 1) << " s each at " << s.fps << " frames per second.</p>\n";
    // The share is taken from the runs done, not from those planned, so a study that stopped early
    // still gives a meaningful figure. The average time to the first ad likewise divides only by
    // runs that showed one. Banners are counted per simulated minute: 90 shows in 1800 seconds
    // give 3.00.
    o << "<ul><li>Runs that reached the in-house fallback: " << s.fallbackRunsTotal << " (" << percent(s.fallbackRunsTotal, s.runsDone)
      << ")</li><li>First ad on screen after launch: " << (s.firstAdRuns ? fixed(s.firstAdSum / s.firstAdRuns) + " s on average" : "never")
      << " (in " << s.firstAdRuns << " runs)</li><li>Banners shown per minute: "
      << (s.runSeconds > 0 ? fixed(s.bannerShows / (s.runSeconds / 60.0)) : "–") << "</li><li>Rewarded completions: "
      << s.rewardedCompletions << "</li><li>Levels won " << s.levelsWon << ", lost " << s.levelsLost
      << "</li><li>Runs with scenario actions not carried out: " << s.runsWithFailedActions << "</li></ul>\n";

    o << "<h2>Placements</h2>\n"
      << image(Charts::groupedBars("Requests and served per placement", placements,
                                   {{"requests", requests}, {"served", served}}),
               "Requests and served per placement");
    o << "<table><tr><th>placement</th><th>requests</th><th>served</th><th>fill rate</th><th>shows per network</th>"
         "<th>served by (walk step or fallback stage)</th><th>first served after launch</th></tr>\n";
    // Walks the same container as the chart above, so rows and bars come in the same order. The
    // mean time to the first serving covers only runs in which the placement was served, and a
    // dash stands for none.
    for (const auto& [name, p] : s.placements)
        o << "<tr><td>" << escape(name) << "</td><td>" << p.requests << "</td><td>" << p.served << "</td><td>"
          << percent(p.served, p.requests) << "</td><td>" << joined(p.shows) << "</td><td>" << joined(p.servedBy) << "</td><td>"
          << (p.firstServedRuns ? fixed(p.firstServedSum / p.firstServedRuns) + " s" : "–") << "</td></tr>\n";
    o << "</table>\n";

    o << "<h2>Networks</h2>\n"
      << image(Charts::groupedBars("Loads, fills and shows per network", networks,
                                   {{"load requests", loads}, {"fills", fills}, {"shows", shows}}),
               "Loads, fills and shows per network");
    o << "<table><tr><th>network</th><th>load requests</th><th>fills</th><th>fill rate</th><th>shows</th></tr>\n";
    // The fill rate here is fills per load request, whereas the placements table divides served by
    // requests.
    for (const auto& [name, n] : s.networks)
        o << "<tr><td>" << escape(name) << "</td><td>" << n.loads << "</td><td>" << n.fills << "</td><td>"
          << percent(n.fills, n.loads) << "</td><td>" << n.shows << "</td></tr>\n";
    o << "</table>\n";

    o << "<h2>Time to the first ad</h2>\n"
      << image(Charts::histogram("Runs by time from launch to the first ad on screen", "seconds after launch",
                                 s.firstAdHistogram, StudySummary::kBinSeconds),
               "Distribution of the time to the first ad");

    o << "<h2>Runs that reached the fallback</h2>\n";
    if (s.fallbackRuns.empty()) {
        o << "<p>None.</p>\n";
    } else {
        // The list may hold fewer runs than the total counts, and the sentence appears only then.
        // The size is cast to long so that signed and unsigned numbers are not compared.
        if (s.fallbackRunsTotal > static_cast<long>(s.fallbackRuns.size()))
            o << "<p>The first " << s.fallbackRuns.size() << " of " << s.fallbackRunsTotal << " by seed.</p>\n";
        o << "<table><tr><th>seed</th><th>fallback stages</th><th>replay</th></tr>\n";
        for (const auto& f : s.fallbackRuns) {
            std::string stages;
            for (const auto& st : f.stages) stages += (stages.empty() ? "" : ", ") + st;
            // Stages are joined first and escaped once as a whole. Escaping the pieces and then
            // the result would turn an ampersand into visible markup.
            o << "<tr><td>" << f.seed << "</td><td>" << escape(stages) << "</td><td><code>" << escape(f.command)
              << "</code></td></tr>\n";
        }
        o << "</table>\n";
    }
    o << "</body></html>\n";
    return o.str();
}

}  // namespace adstool
