/*
 * Turns sweep texts into axes and writes the values of one grid point into the sandbox's plans.
 * add parses a text into an axis whose target holds the field and the networks and formats it
 * covers. overrides picks one value from each axis for a point number, and label prints that same
 * choice. apply edits the plans held by AdSandbox rather than a copy, and puts nothing back
 * afterwards.
 */
#include "app/ads/PlanSweep.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/ads/AdSandbox.h"

namespace adstool {

namespace {

constexpr const char* kNetworks[] = {"admob", "fb", "unityad", "chartboost", "startapp", "ironsource", "applovin"};
constexpr const char* kFormats[] = {"interstitial", "banner", "smart_banner", "big_banner", "rewarded", "native", "splash"};

bool oneOf(const std::string& s, const auto& names) {
    for (const char* n : names)
        if (s == n) return true;
    return false;
}

void set(qel::AdPlan& plan, const PlanOverride& o) {
    switch (o.field) {
        case PlanOverride::Field::Fill:
            plan.fillProbability = o.value;
            // A fill the override sets is the fill of every load: planned outcomes would come first.
            plan.outcomes.clear();
            break;
        case PlanOverride::Field::Latency: plan.latency = o.value; break;
        case PlanOverride::Field::ShowSeconds: plan.showSeconds = o.value; break;
    }
}

// Prints six significant digits and no trailing zeros: 0.50 reads 0.5 and 0.1234567 reads
// 0.123457, so a label can be coarser than the value applied.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

// Each override reads the current plan, changes its field and writes the plan back. Where two
// overrides meet on one field the later wins: fill=0.2 and then fb.fill=0.5 leave fb at 0.5 and
// the other networks at 0.2.
void PlanOverrides::apply(const std::vector<PlanOverride>& overrides, const app::Scenario& scenario) {
    for (const PlanOverride& o : overrides) {
        for (const char* network : kNetworks) {
            if (!o.network.empty() && o.network != network) continue;
            for (const char* format : kFormats) {
                if (!o.format.empty() && o.format != format) continue;
                qel::AdPlan plan = qel::AdSandbox::plan(network, format);
                set(plan, o);
                qel::AdSandbox::setPlan(network, format, plan);
            }
        }
        for (const auto& a : scenario.ads) {
            if (a.unit.empty() || (!o.network.empty() && o.network != a.network) || (!o.format.empty() && o.format != a.format)) continue;
            qel::AdPlan plan = qel::AdSandbox::plan(a.network, a.format, a.unit);
            set(plan, o);
            qel::AdSandbox::setUnitPlan(a.network, a.format, a.unit, plan);
        }
    }
}

// axes_ changes only in the last statement, so a text that throws leaves the sweep as it was.
void PlanSweep::add(const std::string& text) {
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) throw std::runtime_error("--sweep " + text + ": expected [NETWORK.][FORMAT.]FIELD=V1,V2,...");
    Axis axis;
    axis.name = text.substr(0, eq);
    std::vector<std::string> parts;
    // Splits the name at its dots: "fb.interstitial.latency" gives fb, interstitial and latency.
    // There is at least one part even without a dot, so parts.back() below is valid.
    for (std::size_t from = 0;;) {
        const std::size_t dot = axis.name.find('.', from);
        parts.push_back(axis.name.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    const std::string field = parts.back();
    parts.pop_back();
    if (field == "fill")
        axis.target.field = PlanOverride::Field::Fill;
    else if (field == "latency")
        axis.target.field = PlanOverride::Field::Latency;
    else if (field == "show_seconds")
        axis.target.field = PlanOverride::Field::ShowSeconds;
    else
        throw std::runtime_error("--sweep " + text + ": \"" + field + "\" is not a plan field (fill, latency, show_seconds)");
    // The lists share no word, so each part is recognised by its text and the order is free:
    // interstitial.fb.fill sets the same target as fb.interstitial.fill.
    for (const auto& p : parts) {
        if (oneOf(p, kNetworks) && axis.target.network.empty())
            axis.target.network = p;
        else if (oneOf(p, kFormats) && axis.target.format.empty())
            axis.target.format = p;
        else
            throw std::runtime_error("--sweep " + text + ": \"" + p + "\" is not a network token or an ad format (or is given twice)");
    }
    const std::string list = text.substr(eq + 1);
    for (std::size_t from = 0;;) {
        const std::size_t comma = list.find(',', from);
        const std::string item = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        double v = 0;
        const auto r = std::from_chars(item.data(), item.data() + item.size(), v);
        const double max = axis.target.field == PlanOverride::Field::Fill ? 1.0 : 3600.0;
        // from_chars stops at the first character it cannot use, so the end pointer must be
        // checked to refuse "0.5x". It also reads "inf" and "nan", and NaN would pass both range
        // comparisons, hence isfinite. An empty item, as after a trailing comma, is refused too,
        // so an axis has at least one value.
        if (item.empty() || r.ec != std::errc() || r.ptr != item.data() + item.size() || !std::isfinite(v) || v < 0 || v > max)
            throw std::runtime_error("--sweep " + text + ": \"" + item + "\" is not a number from 0 to " + number(max));
        axis.values.push_back(v);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    for (const auto& other : axes_)
        if (other.name == axis.name) throw std::runtime_error("--sweep " + axis.name + " is given twice");
    axes_.push_back(std::move(axis));
}

std::size_t PlanSweep::points() const {
    std::size_t n = 1;
    for (const auto& a : axes_) n *= a.values.size();
    return n;
}

std::vector<PlanOverride> PlanSweep::overrides(std::size_t point) const {
    std::vector<PlanOverride> out;
    // The first axis varies slowest.
    for (std::size_t i = axes_.size(); i-- > 0;) {
        const Axis& a = axes_[i];
        PlanOverride o = a.target;
        o.value = a.values[point % a.values.size()];
        point /= a.values.size();
        // Inserting at the front restores the order of axes_, which label relies on when it pairs
        // names with values by index.
        out.insert(out.begin(), o);
    }
    return out;
}

std::string PlanSweep::label(std::size_t point) const {
    std::string out;
    const auto overrides = this->overrides(point);
    for (std::size_t i = 0; i < axes_.size(); ++i) out += (i ? ", " : "") + axes_[i].name + "=" + number(overrides[i].value);
    return out;
}

}  // namespace adstool
