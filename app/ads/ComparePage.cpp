/*
 * Builds the A/B report as one HTML string. ComparePage::html() appends the introduction,
 * warnings, configurations() and then the sections of each point to a single stream, so the order
 * of calls is the order of the page. For a point it finds placement and network names by taking
 * the figures' keys apart with sortedNames(), builds rows that pair a label with a key, and hands
 * them to section(), which looks the figures up again by key and writes a table and a chart.
 * Revenue figures stay in millionths until scaled() converts them for display.
 */
#include "app/ads/ComparePage.h"

#include <cmath>
#include <set>
#include <sstream>

#include "app/ads/Charts.h"
#include "app/ads/HtmlText.h"

namespace adstool {

namespace {

using html::escape;
using html::fixed;

// Ties a line of text to the key it is looked up by, so section() needs no knowledge of
// placements, networks or revenue.
struct Row {
    std::string label;  // what the table's first cells say
    std::string figure;  // key in the point's figures
};

// Millionths of the currency for revenue, counts otherwise.
double scaled(double v, bool money) { return money ? v / 1e6 : v; }

// Money gets five decimals and counts three. The threshold is half of the last digit shown: a
// count difference of -0.0004 lies below 0.0005 and becomes a plain 0, while -0.0006 keeps its
// sign.
std::string value(double v, bool money) {
    const int digits = money ? 5 : 3;
    // No "-0.000" for a difference that rounds to nothing.
    const double shown = std::fabs(scaled(v, money)) < 0.5 * std::pow(10.0, -digits) ? 0.0 : scaled(v, money);
    return fixed(shown, digits);
}

// Bounds that are not finite mean there is no interval to print; the text gives a single run as
// the reason.
std::string interval(const PairedFigure& f, bool money) {
    if (!std::isfinite(f.low) || !std::isfinite(f.high)) return "– (one run)";
    return "[" + value(f.low, money) + ", " + value(f.high, money) + "]";
}

// One figure's table, and the chart of its `charted` rows (short labels), for one point.
void section(std::ostringstream& o, const ComparisonPoint& p, const std::string& title, const std::vector<Row>& rows,
             const std::vector<Row>& charted, bool money, const std::string& chartTitle) {
    o << "<h3>" << escape(title) << "</h3>\n";
    // Leaves before the table is opened, so an empty section has neither a table nor a chart.
    if (rows.empty()) {
        o << "<p>None in these runs.</p>\n";
        return;
    }
    std::vector<std::string> categories;
    std::vector<double> a, b, low, high;
    o << "<table><tr><th>figure per run</th><th>A</th><th>B</th><th>B &#8722; A</th><th>95&#160;% interval of B &#8722; A</th>"
         "<th>change</th></tr>\n";
    for (const Row& r : rows) {
        const PairedFigure f = p.figure(r.figure);
        const bool decided = f.decided();
        const auto sums = p.figures.find(r.figure);
        // Exact zeros are meant here, not small values: a figure missing from the map, or one
        // whose d and dd are both 0, gets words in place of an interval.
        const bool same = sums == p.figures.end() || (sums->second.d == 0 && sums->second.dd == 0);
        // The plus sign is added by hand, since the formatted number carries only a minus. The
        // change is relative to A: A at 4 with a difference of 1 gives +25.0 %, and A at 0 gives a
        // dash instead of a division by zero.
        o << "<tr" << (decided ? " style=\"font-weight:bold\"" : "") << "><td>" << escape(r.label) << "</td><td>" << value(f.a, money)
          << "</td><td>" << value(f.b, money) << "</td><td>" << (f.difference > 0 ? "+" : "") << value(f.difference, money) << "</td><td>"
          << (same ? std::string("the same in every run") : interval(f, money)) << (decided ? " &#8727;" : "") << "</td><td>"
          << (f.a != 0 ? (f.difference > 0 ? "+" : "") + fixed(100.0 * f.difference / f.a, 1) + "&#160;%" : "–") << "</td></tr>\n";
    }
    o << "</table>\n";
    for (const Row& r : charted) {
        // Keeps the chart readable by drawing only the first ten groups; the table above is not
        // cut.
        if (categories.size() >= 10) break;
        const PairedFigure f = p.figure(r.figure);
        categories.push_back(r.label);
        a.push_back(scaled(f.a, money));
        b.push_back(scaled(f.b, money));
        // Bounds are scaled like the values so that all share one axis. A bound that is not finite
        // stays so after the division, and pairedBars() then draws no whisker.
        low.push_back(scaled(f.low, money));
        high.push_back(scaled(f.high, money));
    }
    if (!categories.empty()) o << html::image(Charts::pairedBars(chartTitle, categories, a, b, low, high), chartTitle);
}

// Collects the one path part that follows `prefix`. With a suffix, the rest of the key must be
// exactly that: "networks/" and "shows" take "x" from "networks/x/shows" and skip
// "networks/x/filled". With an empty suffix the key must end after the name, so deeper keys are
// left out.
std::vector<std::string> sortedNames(const ComparisonPoint& p, const std::string& prefix, const std::string& suffix) {
    std::set<std::string> names;
    for (const auto& [key, s] : p.figures) {
        if (!key.starts_with(prefix)) continue;
        const std::string rest = key.substr(prefix.size());
        const auto slash = rest.find('/');
        // A key with no further slash yields an empty remainder here, which cannot equal "/" plus
        // a suffix.
        if (suffix.empty() ? slash == std::string::npos : rest.substr(slash == std::string::npos ? rest.size() : slash) == "/" + suffix)
            names.insert(rest.substr(0, slash));
    }
    // The set has already removed duplicates and put the names in alphabetical order, so rows and
    // charts come in a stable order.
    return {names.begin(), names.end()};
}

// The documents of both sides, with the rows whose hash differs marked; then the walks that differ.
void configurations(std::ostringstream& o, const ComparisonSummary& s) {
    o << "<h2>Configurations</h2>\n<table><tr><th>document</th><th>A: SHA-256 of its plain text</th><th>B</th></tr>\n";
    const auto& da = s.a.value("documents", nlohmann::ordered_json::array());
    const auto& db = s.b.value("documents", nlohmann::ordered_json::array());
    // Documents are paired by position, up to the longer list; where one side has run out, its
    // cell is a dash and the role comes from the other.
    for (std::size_t i = 0; i < std::max(da.size(), db.size()); ++i) {
        const std::string role = i < da.size() ? da[i].value("role", "") : db[i].value("role", "");
        // Falls back in two steps: a document without a hash shows its "served" text after a dash,
        // and a missing document shows the dash alone.
        const std::string ha = i < da.size() ? da[i].value("sha256", "– " + da[i].value("served", "")) : "–";
        const std::string hb = i < db.size() ? db[i].value("sha256", "– " + db[i].value("served", "")) : "–";
        // The first 16 digits tell documents apart at a glance; summary.json has them whole.
        auto shortHash = [](const std::string& h) { return h.size() == 64 ? h.substr(0, 16) + "…" : h; };
        o << "<tr" << (ha != hb ? " style=\"font-weight:bold\"" : "") << "><td>" << escape(role) << "</td><td class=\"l\"><code>" << escape(shortHash(ha))
          << "</code></td><td class=\"l\"><code>" << escape(shortHash(hb)) << "</code>" << (ha == hb ? " (the same)" : "") << "</td></tr>\n";
    }
    o << "</table>\n";
    // Puts a placement's walk into one line that serves both for comparing and for display. A mode
    // other than "order", or none, is read from "cycle", where a null entry is an empty slot:
    // "round robin: x, (empty slot)". Since the mode is part of the text, the same names under
    // another mode count as a difference.
    auto walk = [](const nlohmann::ordered_json& p) {
        std::string w;
        const bool cycle = p.value("mode", "") != "order";
        for (const auto& t : p.value(cycle ? "cycle" : "order", nlohmann::ordered_json::array()))
            w += (w.empty() ? "" : ", ") + (t.is_null() ? std::string("(empty slot)") : t.get<std::string>());
        return (cycle ? "round robin: " : "order: ") + w;
    };
    // A side without "effective" gives an empty list rather than an exception.
    const auto pa = s.a.contains("effective") ? s.a["effective"].value("placements", nlohmann::ordered_json::array()) : nlohmann::ordered_json::array();
    const auto pb = s.b.contains("effective") ? s.b["effective"].value("placements", nlohmann::ordered_json::array()) : nlohmann::ordered_json::array();
    // Rows are gathered apart from the page, so the table's heading is written only if at least
    // one walk differs.
    std::ostringstream rows;
    // Placements are compared by position and only as far as both lists reach, which keeps both
    // indexes valid.
    for (std::size_t i = 0; i < std::min(pa.size(), pb.size()); ++i)
        if (walk(pa[i]) != walk(pb[i]))
            rows << "<tr><td>" << escape(pa[i].value("placement", "")) << "</td><td class=\"l\">" << escape(walk(pa[i])) << "</td><td class=\"l\">"
                 << escape(walk(pb[i])) << "</td></tr>\n";
    if (rows.str().empty())
        o << "<p>Every placement walks the same order in A and B.</p>\n";
    else
        o << "<table><tr><th>placement</th><th>A walks</th><th>B walks</th></tr>\n" << rows.str() << "</table>\n";
}

}  // namespace

std::string ComparePage::html(const ComparisonSummary& s) {
    std::ostringstream o;
    o << html::head("A/B comparison: " + s.scenario);
    o << "<h1>A/B comparison</h1>\n<p>Scenario <code>" << escape(s.scenario) << "</code>: " << s.runsDone() << " of " << s.runs
      << " runs of each side, " << fixed(s.seconds, 1) << " s each at " << s.fps << " frames per second. Run k of A and run k of B "
      << "share the seed " << s.seed << " + k (common random numbers), so each difference is of one run with itself under the "
      << "other configuration. Every figure is per run; B &#8722; A comes with its paired 95&#160;% confidence interval "
      << "(Student's t); a bold row, marked &#8727;, is one whose interval leaves 0 out.</p>\n";
    if (!s.missingShards.empty()) {
        o << "<p class=\"warn\">Partial: " << s.runs - s.runsDone() << " of " << s.runs << " runs are missing (";
        for (std::size_t i = 0; i < s.missingShards.size(); ++i) o << (i ? ", " : "") << "shard " << escape(s.missingShards[i]);
        o << ").</p>\n";
    }
    if (s.runsWithFailedActions > 0)
        o << "<p class=\"warn\">In " << s.runsWithFailedActions << " runs scenario actions could not be carried out.</p>\n";
    configurations(o, s);
    // A null model switches off both the note on revenue here and the revenue section of every
    // point.
    const bool revenue = !s.revenueModel.is_null();
    if (revenue)
        o << "<p>Revenue comes from the revenue model (SHA-256 <code>" << escape(s.revenueModel.value("sha256", "")) << "</code>): its "
          << "eCPMs times the ads on screen. It is a model of those inputs, not a forecast of real traffic.</p>\n";
    if (!s.sweep.empty()) {
        o << "<p>Swept:";
        for (const auto& axis : s.sweep) o << " <code>" << escape(axis) << "</code>";
        o << "; every point is a comparison of its own, on the same seeds.</p>\n";
    }

    for (const ComparisonPoint& p : s.points) {
        o << "<h2>" << escape(p.label.empty() ? std::string("Results") : p.label) << "</h2>\n";
        // Two lists per section: the full rows for the table, and fewer rows with shorter labels
        // that fit under a chart's bars.
        std::vector<Row> served, networks, money, servedChart, networksChart, moneyChart;
        // A placement is found by its "served" key, and its other rows follow from the name, so
        // the rows of one placement stay together.
        for (const auto& name : sortedNames(p, "placements/", "served")) {
            served.push_back({name + ": served", "placements/" + name + "/served"});
            servedChart.push_back({name, "placements/" + name + "/served"});
            served.push_back({name + ": not served", "placements/" + name + "/not_served"});
            // The empty suffix picks keys that end with the network's name, such as
            // "placements/p/network/n".
            for (const auto& n : sortedNames(p, "placements/" + name + "/network/", ""))
                served.push_back({name + ": by " + n, "placements/" + name + "/network/" + n});
        }
        for (const auto& name : sortedNames(p, "networks/", "shows")) {
            networks.push_back({name + ": on screen", "networks/" + name + "/shows"});
            networksChart.push_back({name, "networks/" + name + "/shows"});
        }
        // A second pass, so that the filled rows come after all the on-screen rows; they are in
        // the table only.
        for (const auto& name : sortedNames(p, "networks/", "filled")) networks.push_back({name + ": filled", "networks/" + name + "/filled"});
        section(o, p, "Placements", served, servedChart, false, "Requests served per run, per placement");
        section(o, p, "Networks", networks, networksChart, false, "Ads on screen per run, per network");
        if (revenue) {
            // The total comes first in both table and chart. Placements are listed in the table
            // but not charted, because the chart splits revenue by network.
            money.push_back({"per session", "revenue/total"});
            for (const auto& name : sortedNames(p, "revenue/placements/", "")) money.push_back({"placement " + name, "revenue/placements/" + name});
            moneyChart.push_back({"total", "revenue/total"});
            for (const auto& name : sortedNames(p, "revenue/networks/", "")) {
                money.push_back({"network " + name, "revenue/networks/" + name});
                moneyChart.push_back({name, "revenue/networks/" + name});
            }
            section(o, p, "Revenue (the model's currency, per session)", money, moneyChart, true, "Modelled revenue per session, per network");
        }
    }
    o << "</body></html>\n";
    return o.str();
}

}  // namespace adstool
