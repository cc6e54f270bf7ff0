/*
 * Keeps exact whole-number sums of paired runs and derives statistics from them only when asked.
 * One run of each side becomes two maps of named figures, add() pairs them by name into a point's
 * sums, and merge() joins the sums of summaries that describe the same comparison. The JSON form
 * carries the sums along with the derived values, but reading it back takes the sums alone, so a
 * chain of writing, reading and merging loses no precision.
 */
#include "app/ads/Comparison.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace adstool {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Builds the digits from the last to the first. For a negative value the magnitude is taken as -(v
// + 1) + 1, with the final 1 added in unsigned arithmetic, because the lowest value has no
// positive counterpart: -5 gives 4, then 5.
std::string toText(__int128 v) {
    if (v == 0) return "0";
    const bool negative = v < 0;
    unsigned __int128 u = negative ? static_cast<unsigned __int128>(-(v + 1)) + 1 : static_cast<unsigned __int128>(v);
    std::string out;
    while (u > 0) {
        out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    }
    return negative ? "-" + out : out;
}

// Accepts digits with an optional leading minus, the form toText() writes; an empty text, a lone
// minus, a plus sign or a space throws.
__int128 fromText(const std::string& s) {
    if (s.empty() || s.find_first_not_of("0123456789", s[0] == '-' ? 1 : 0) != std::string::npos || s == "-")
        throw std::runtime_error("not a whole number: \"" + s + "\"");
    __int128 v = 0;
    for (std::size_t i = s[0] == '-' ? 1 : 0; i < s.size(); ++i) v = v * 10 + (s[i] - '0');
    return s[0] == '-' ? -v : v;
}

}  // namespace

// The squared difference has to be summed run by run, as it cannot be recovered from the totals:
// the pairs (3, 5) and (4, 3) give d = 1 but dd = 4 + 1 = 5.
void PairedSums::add(long long av, long long bv) {
    a += av;
    b += bv;
    const long long diff = bv - av;
    d += diff;
    // Widened before multiplying, so the square is formed in 128 bits instead of overflowing long
    // long.
    dd += static_cast<__int128>(diff) * diff;
}

void PairedSums::merge(const PairedSums& o) {
    a += o.a;
    b += o.b;
    d += o.d;
    dd += o.dd;
}

// The table is indexed by the degrees of freedom themselves, 1 to 10, and its entry 0 is never
// read. With none, no finite interval exists, hence infinity.
double ComparisonSummary::t975(long df) {
    static constexpr double kTable[] = {0, 12.7062, 4.3027, 3.1824, 2.7764, 2.5706, 2.4469, 2.3646, 2.3060, 2.2622, 2.2281};
    if (df <= 0) return std::numeric_limits<double>::infinity();
    if (df <= 10) return kTable[df];
    // Cornish-Fisher expansion of t about the normal quantile; within 1e-4 from 10 degrees of freedom.
    const double z = 1.959963984540054, n = static_cast<double>(df);
    const double z3 = z * z * z, z5 = z3 * z * z, z7 = z5 * z * z;
    return z + (z3 + z) / (4 * n) + (5 * z5 + 16 * z3 + 3 * z) / (96 * n * n) + (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (384 * n * n * n);
}

// A name without sums counts as 0 in each run, so from two runs on its interval is exactly 0 to 0.
// Without runs all fields stay 0. With a single run the means are known but the spread is not, so
// the interval is infinite and decided() stays false.
PairedFigure ComparisonPoint::figure(const std::string& name) const {
    PairedFigure f;
    const auto it = figures.find(name);
    if (runs == 0) return f;
    const double n = static_cast<double>(runs);
    const PairedSums s = it == figures.end() ? PairedSums{} : it->second;
    f.a = static_cast<double>(s.a) / n;
    f.b = static_cast<double>(s.b) / n;
    f.difference = static_cast<double>(s.d) / n;
    if (runs < 2) {
        f.low = -std::numeric_limits<double>::infinity();
        f.high = std::numeric_limits<double>::infinity();
        return f;
    }
    // Sample variance of the differences from their sum and sum of squares. Differences 1 and 3
    // give d = 4, dd = 10 and n = 2, so (10 - 16 / 2) / 1 = 2; the half width is then 12.7062 *
    // sqrt(2 / 2), and the interval runs from -10.7062 to 14.7062 around the mean 2.
    const long double variance =
        (static_cast<long double>(s.dd) - static_cast<long double>(s.d) * static_cast<long double>(s.d) / n) / (n - 1);
    // Rounding can leave a variance of nearly equal differences just below 0, whose square root
    // would be NaN; it is held at 0.
    const double half = ComparisonSummary::t975(runs - 1) * std::sqrt(static_cast<double>(std::max<long double>(0, variance)) / n);
    f.low = f.difference - half;
    f.high = f.difference + half;
    return f;
}

// Flattens a tally into slash-separated names, the keys under which both sides are paired. Stages
// of in-house placements and formats of a network are summed away. A null revenue leaves the
// revenue names out altogether instead of setting them to 0.
std::map<std::string, long long> ComparisonSummary::figuresOf(const app::RunTally& t, const RevenueModel::Revenue* revenue) {
    std::map<std::string, long long> f;
    for (const auto& [name, p] : t.placements) {
        const std::string base = "placements/" + name + "/";
        f[base + "requests"] = p.requests;
        f[base + "served"] = p.served();
        f[base + "not_served"] = p.unserved();
        for (const auto& [network, n] : p.networks) f[base + "network/" + network] = n;
        long inHouse = 0;
        for (const auto& [stage, n] : p.inHouse) inHouse += n;
        f[base + "in_house"] = inHouse;
    }
    for (const auto& [network, formats] : t.networks) {
        long long shows = 0, filled = 0, loads = 0;
        for (const auto& [format, x] : formats) {
            shows += x.shows;
            filled += x.filled;
            loads += x.loads;
        }
        f["networks/" + network + "/shows"] = shows;
        f["networks/" + network + "/filled"] = filled;
        f["networks/" + network + "/load_requests"] = loads;
    }
    if (revenue) {
        f["revenue/total"] = revenue->total;
        for (const auto& [name, v] : revenue->placements) f["revenue/placements/" + name] = v;
        for (const auto& [name, v] : revenue->networks) f["revenue/networks/" + name] = v;
    }
    return f;
}

// Takes one run of each side and counts it as one pair. An index outside the grid throws before
// anything changes. A figure missing on both sides adds nothing here, yet the run still counts in
// the divisor of its mean.
void ComparisonSummary::add(std::size_t point, const std::map<std::string, long long>& a, const std::map<std::string, long long>& b) {
    ComparisonPoint& p = points.at(point);
    ++p.runs;
    // A figure one side lacks is 0 there.
    for (const auto& [name, v] : a) {
        const auto other = b.find(name);
        p.figures[name].add(v, other == b.end() ? 0 : other->second);
    }
    // Names both sides have were added above; only those B has alone are left, so no pair is
    // counted twice.
    for (const auto& [name, v] : b)
        if (!a.count(name)) p.figures[name].add(0, v);
}

void ComparisonSummary::merge(const ComparisonSummary& o) {
    // The documents are compared as plain json, which sorts its keys, because ordered_json would
    // treat the same members in another order as different.
    if (!sameStudy(o) || json(o.a) != json(a) ||
        json(o.b) != json(b) || json(o.revenueModel) != json(revenueModel) || o.sweep != sweep || o.points.size() != points.size())
        throw std::runtime_error("not the same comparison: scenario, runs, seed, length, both sides' documents, revenue model and sweep must agree");
    // Comes before the sums grow, so if it throws, no figure has been added.
    addShards(o);
    runsWithFailedActions += o.runsWithFailedActions;
    // Points are matched by position, not by label, which relies on the sweep and point count
    // having been found equal.
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].runs += o.points[i].runs;
        for (const auto& [name, s] : o.points[i].figures) points[i].figures[name].merge(s);
    }
}

ordered_json ComparisonSummary::toJson() const {
    ordered_json j;
    j["kind"] = "comparison";
    writeStudy(j);
    j["a"] = a;
    j["b"] = b;
    j["revenue_model"] = revenueModel;
    j["sweep"] = sweep;
    writeShards(j);
    j["runs_done"] = runsDone();
    j["runs_with_failed_actions"] = runsWithFailedActions;
    ordered_json ps = ordered_json::array();
    for (const ComparisonPoint& p : points) {
        ordered_json o;
        o["label"] = p.label;
        o["runs"] = p.runs;
        ordered_json figures = ordered_json::object();
        for (const auto& [name, s] : p.figures) {
            const PairedFigure f = p.figure(name);
            // JSON has no infinity, so the bounds of a point with a single run are written as
            // null.
            auto finite = [](double v) { return std::isfinite(v) ? ordered_json(v) : ordered_json(nullptr); };
            // The sum of squares goes out as text because it may exceed the 64-bit integers the
            // JSON library holds.
            figures[name] = {{"a_sum", s.a},          {"b_sum", s.b},         {"difference_sum", s.d}, {"difference_squares_sum", toText(s.dd)},
                             {"a_per_run", f.a},      {"b_per_run", f.b},     {"difference_per_run", f.difference},
                             {"ci95_low", finite(f.low)}, {"ci95_high", finite(f.high)}};
        }
        o["figures"] = figures;
        ps.push_back(o);
    }
    j["points"] = ps;
    return j;
}

// Restores the sums and leaves out the per-run values and runs_done, which follow from them.
// Missing keys and wrong types surface as std::runtime_error, so callers have one kind of
// exception to catch.
ComparisonSummary ComparisonSummary::fromJson(const ordered_json& j) {
    try {
        // Stands inside the try because value() throws a JSON exception when the document is not
        // an object.
        if (!isComparison(j)) throw std::runtime_error("not a comparison summary");
        ComparisonSummary s;
        s.readStudy(j);
        s.a = j.at("a");
        s.b = j.at("b");
        s.revenueModel = j.at("revenue_model");
        s.sweep = j.at("sweep").get<std::vector<std::string>>();
        s.runsWithFailedActions = j.at("runs_with_failed_actions").get<long>();
        for (const auto& o : j.at("points")) {
            ComparisonPoint p;
            p.label = o.at("label").get<std::string>();
            p.runs = o.at("runs").get<long>();
            for (const auto& [name, f] : o.at("figures").items()) {
                PairedSums& ps = p.figures[name];
                ps.a = f.at("a_sum").get<long long>();
                ps.b = f.at("b_sum").get<long long>();
                ps.d = f.at("difference_sum").get<long long>();
                ps.dd = fromText(f.at("difference_squares_sum").get<std::string>());
            }
            s.points.push_back(std::move(p));
        }
        return s;
    } catch (const json::exception& e) {
        throw std::runtime_error(std::string("not a comparison summary: ") + e.what());
    }
}

}  // namespace adstool
