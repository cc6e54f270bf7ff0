/*
 * Reads a CSV table of network prices and answers what a run's ads would have earned.
 * RevenueModel::read checks and keeps the rows, and setCountries may then replace the even country
 * shares it derived. contextOf draws a country and hour from a run's seed, and the same context
 * should go to both overrides, which shapes the run's fill and latency, and revenue, which prices
 * its tally. Money is kept in whole millionths of the currency unit, so sums stay exact. Input
 * errors are thrown as std::runtime_error.
 */
#include "app/ads/RevenueModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "app/ads/StudyConfiguration.h"
#include "platform/files/Files.h"

namespace adstool {

namespace {

// earned compares tokens exactly, so a tally key spelled differently from these can never match a
// row and earns nothing.
constexpr const char* kNetworks[] = {"admob", "fb", "unityad", "chartboost", "startapp", "ironsource", "applovin"};
// The "*" wildcard is not in this list; read admits it separately, for rows only.
constexpr const char* kFormats[] = {"interstitial", "banner", "smart_banner", "big_banner", "rewarded", "native", "splash"};

bool oneOf(const std::string& s, const auto& names) {
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return s == n; });
}

// Blanks go first, then one surrounding pair of quotes, so blanks inside the quotes stay.
std::string trim(std::string s) {
    const auto b = s.find_first_not_of(" \t\r");
    const auto e = s.find_last_not_of(" \t\r");
    s = b == std::string::npos ? "" : s.substr(b, e - b + 1);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// Empty cells are kept, since a cell is matched to its column by position: "a,,b" gives three.
// Every comma separates, quoted or not, and an empty text gives one empty cell.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    for (std::size_t from = 0;;) {
        const std::size_t comma = line.find(',', from);
        out.push_back(trim(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return out;
}

// The whole text must be the number: "1.5x", " 3" and "+1" are refused. from_chars also accepts
// "inf" and "nan", so finiteness is tested on its own. Unlike strtod, it does not depend on the
// locale.
std::optional<double> number(const std::string& text) {
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A seed's own stream, apart from the game's random source: splitmix64.
std::uint64_t mix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits are what a double holds exactly, so the result lies in [0, 1) and never rounds
// up to 1.
double unit(std::uint64_t& state) { return static_cast<double>(mix(state) >> 11) * 0x1.0p-53; }

}  // namespace

RevenueModel RevenueModel::read(const std::string& path) {
    std::string error;
    const auto text = qel::Files::readText(path, &error);
    if (!text) throw std::runtime_error("revenue model " + path + ": " + error);
    RevenueModel m;
    m.sha256_ = StudyConfiguration::sha256(*text);
    const auto lines = qel::Files::splitLines(*text);
    std::map<std::string, std::size_t> column;
    int lineNumber = 0;
    for (const auto& raw : lines) {
        // Counted before blank and # lines are skipped, so error messages name the line as an
        // editor shows it.
        ++lineNumber;
        const std::string line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const auto row = cells(line);
        // Always throws, which is why the code after each check may dereference the optional it
        // tested.
        auto fail = [&](const std::string& what) {
            throw std::runtime_error("revenue model " + path + ":" + std::to_string(lineNumber) + ": " + what);
        };
        // An empty column map means the header has not been seen: the first line that is neither
        // blank nor a comment becomes the header, and its columns may stand in any order.
        if (column.empty()) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                static constexpr const char* kColumns[] = {"network", "format", "ecpm", "fill", "latency", "country", "hour"};
                if (!oneOf(row[i], kColumns)) fail("unknown column \"" + row[i] + "\" (network, format, ecpm, fill, latency, country, hour)");
                if (!column.emplace(row[i], i).second) fail("column \"" + row[i] + "\" twice");
            }
            for (const char* needed : {"network", "format", "ecpm"})
                if (!column.count(needed)) fail(std::string("the header has no \"") + needed + "\" column");
            continue;
        }
        // A missing column and a row that ends early both read as an empty cell. The required
        // cells then fail their own checks, and the optional ones stay unset.
        auto cell = [&](const char* name) -> std::string {
            const auto it = column.find(name);
            return it == column.end() || it->second >= row.size() ? std::string() : row[it->second];
        };
        // A trailing comma is enough to trip this: "admob,banner,2.5," has four cells under a
        // three-column header.
        if (row.size() > column.size()) fail("more cells than the header has columns");
        Row r;
        r.line = lineNumber;
        r.network = cell("network");
        r.format = cell("format");
        if (!oneOf(r.network, kNetworks)) fail("\"" + r.network + "\" is not a network token");
        if (r.format != "*" && !oneOf(r.format, kFormats)) fail("\"" + r.format + "\" is not an ad format (or * for every format)");
        const auto ecpm = number(cell("ecpm"));
        if (!ecpm || *ecpm < 0) fail("ecpm \"" + cell("ecpm") + "\" is not a number of 0 or more");
        r.ecpm = *ecpm;
        if (const std::string f = cell("fill"); !f.empty()) {
            r.fill = number(f);
            if (!r.fill || *r.fill < 0 || *r.fill > 1) fail("fill \"" + f + "\" is not a number from 0 to 1");
        }
        if (const std::string l = cell("latency"); !l.empty()) {
            r.latency = number(l);
            if (!r.latency || *r.latency < 0 || *r.latency > 3600) fail("latency \"" + l + "\" is not a number of seconds from 0 to 3600");
        }
        r.country = cell("country");
        if (const std::string h = cell("hour"); !h.empty()) {
            const auto hour = number(h);
            if (!hour || *hour < 0 || *hour > 23 || *hour != std::floor(*hour)) fail("hour \"" + h + "\" is not a whole hour from 0 to 23");
            r.hour = static_cast<int>(*hour);
            // One row with an hour is enough to make contextOf draw hours for every run.
            m.hours_ = true;
        }
        m.rows_.push_back(r);
    }
    if (column.empty()) throw std::runtime_error("revenue model " + path + ": no header line");
    // Without shares, the countries the rows name take turns evenly.
    for (const Row& r : m.rows_)
        if (!r.country.empty() && std::none_of(m.countries_.begin(), m.countries_.end(), [&](const auto& c) { return c.first == r.country; }))
            m.countries_.emplace_back(r.country, 0.0);
    // The shares are set once the number of different countries is known; four countries get 0.25
    // each. With no country named the list is empty and the loop does nothing.
    for (auto& c : m.countries_) c.second = 1.0 / static_cast<double>(m.countries_.size());
    return m;
}

// Shares are relative: "US=3,DE=1" becomes 0.75 and 0.25. The list is built aside and moved in at
// the end, so a throw leaves the earlier shares in force. No blanks may stand after the equals
// sign, as number refuses them.
void RevenueModel::setCountries(const std::string& text) {
    std::vector<std::pair<std::string, double>> shares;
    double total = 0;
    for (const auto& item : cells(text)) {
        const auto eq = item.find('=');
        const auto share = eq == std::string::npos ? std::nullopt : number(item.substr(eq + 1));
        if (eq == 0 || !share || *share < 0) throw std::runtime_error("--countries \"" + item + "\": expected COUNTRY=SHARE");
        shares.emplace_back(item.substr(0, eq), *share);
        total += *share;
    }
    if (total <= 0) throw std::runtime_error("--countries: the shares add up to nothing");
    for (auto& s : shares) s.second /= total;
    countries_ = std::move(shares);
}

// The same seed and model give the same context. The country draw is taken even when there are no
// countries, so adding some does not change the hour a seed gets.
RevenueModel::Context RevenueModel::contextOf(std::uint64_t seed) const {
    Context c;
    std::uint64_t state = seed ^ 0x5EED0F7E4E4E4E4Eull;
    const double draw = unit(state);
    double at = 0;
    // Walks the running sum of the shares: with 0.75 and 0.25, a draw of 0.8 passes the first and
    // stops at the second. The country is set before the test, so the last one stands if rounding
    // leaves the sum just under the draw.
    for (const auto& [country, share] : countries_) {
        at += share;
        c.country = country;
        if (draw < at) break;
    }
    if (hours_) c.hour = static_cast<int>(mix(state) % 24);
    return c;
}

// Returns the most specific row that fits, or null. The pointer leads into rows_ and holds only
// while rows_ is unchanged.
const RevenueModel::Row* RevenueModel::match(const std::string& network, const std::string& format, const Context& context) const {
    const Row* best = nullptr;
    int bestScore = -1;
    for (const Row& r : rows_) {
        if (r.network != network || (r.format != "*" && r.format != format)) continue;
        if (!r.country.empty() && r.country != context.country) continue;
        if (r.hour >= 0 && r.hour != context.hour) continue;
        // The weights 4, 2 and 1 rank country over hour over format: a country row for every
        // format scores 4 and beats an hour row for one format, at 3. On equal scores the earlier
        // row is kept.
        const int score = (r.country.empty() ? 0 : 4) + (r.hour < 0 ? 0 : 2) + (r.format == "*" ? 0 : 1);
        if (score > bestScore) {
            best = &r;
            bestScore = score;
        }
    }
    return best;
}

std::vector<PlanOverride> RevenueModel::overrides(const Context& context) const {
    // Applied in order, so the more specific rows (country, hour, one format) come after and win.
    std::vector<std::pair<int, const Row*>> given;
    // Unlike match, this keeps every fitting row, not just the best: a country row that gives only
    // a fill leaves a general row's latency in force. Rows with only a price are passed over.
    for (const Row& r : rows_) {
        if (!r.fill && !r.latency) continue;
        if ((!r.country.empty() && r.country != context.country) || (r.hour >= 0 && r.hour != context.hour)) continue;
        given.emplace_back((r.country.empty() ? 0 : 4) + (r.hour < 0 ? 0 : 2) + (r.format == "*" ? 0 : 1), &r);
    }
    // The score is the one match uses, lowest first; the stable sort keeps file order among
    // equals. Change both places together.
    std::stable_sort(given.begin(), given.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PlanOverride> out;
    for (const auto& [score, r] : given) {
        const std::string format = r->format == "*" ? "" : r->format;
        if (r->fill) out.push_back({r->network, format, PlanOverride::Field::Fill, *r->fill});
        if (r->latency) out.push_back({r->network, format, PlanOverride::Field::Latency, *r->latency});
    }
    return out;
}

long long RevenueModel::earned(const std::string& network, const std::string& format, long long shows, const Context& context) const {
    const Row* r = match(network, format, context);
    if (!r || shows == 0) return 0;
    // An eCPM is per thousand ads: a millionth of it per ad, times 1000.
    return shows * std::llround(r->ecpm * 1000.0);
}

// Prices the tally twice: by network for the total, then by placement, whose keys have the form
// network/format. Zero amounts are skipped so that the maps list only what earned something.
RevenueModel::Revenue RevenueModel::revenue(const app::RunTally& tally, const Context& context) const {
    Revenue out;
    for (const auto& [network, formats] : tally.networks)
        for (const auto& [format, f] : formats) {
            const long long e = earned(network, format, f.shows, context);
            if (e == 0) continue;
            out.total += e;
            out.networks[network] += e;
        }
    long long placed = 0;
    for (const auto& [name, p] : tally.placements)
        for (const auto& [key, shows] : p.shows) {
            const auto slash = key.find('/');
            const long long e = earned(key.substr(0, slash), key.substr(slash + 1), shows, context);
            if (e == 0) continue;
            out.placements[name] += e;
            placed += e;
        }
    // Shows counted for a network but under no placement remain as a difference: a total of 5000
    // with 4000 placed puts 1000 here.
    if (out.total > placed) out.placements["native and other"] = out.total - placed;
    return out;
}

// Gives the shares in use, after any setCountries call, beside the hash of the file, since the
// hash alone would not tell two country mixes apart.
nlohmann::ordered_json RevenueModel::identity() const {
    nlohmann::ordered_json countries = nlohmann::ordered_json::object();
    for (const auto& [c, share] : countries_) countries[c] = share;
    return {{"sha256", sha256_}, {"rows", rows_.size()}, {"countries", countries}, {"hours", hours_}};
}

}  // namespace adstool
