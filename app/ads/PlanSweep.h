#pragma once
// Changes a run makes to its scenario's sandbox plans after they are installed: a fill, latency or
// show time for one network's format, a network's formats, a format of every network, or all of them.
// A sweep is a grid of such changes (`--sweep fill=0.2,0.5,0.8 --sweep fb.latency=0.5,2`), each point
// of it one setting of every axis.

#include <string>
#include <vector>

#include "app/Scenario.h"

namespace adstool {

struct PlanOverride {
    enum class Field { Fill, Latency, ShowSeconds };
    std::string network;  // empty: every network
    std::string format;   // empty: every format
    Field field = Field::Fill;
    double value = 0;
};

class PlanOverrides {
public:
    // Sets the plans of the pairs (and of the scenario's ad units) the overrides name, in order, on top
    // of what the scenario installed. Call once its plans are installed.
    static void apply(const std::vector<PlanOverride>& overrides, const app::Scenario& scenario);
};

class PlanSweep {
public:
    struct Axis {
        std::string name;  // "fill", "fb.interstitial.latency"
        PlanOverride target;
        std::vector<double> values;
    };

    // "[NETWORK.][FORMAT.]FIELD=V1,V2,..." with FIELD fill (0 to 1), latency or show_seconds (seconds);
    // throws std::runtime_error naming what is wrong.
    void add(const std::string& text);
    bool empty() const { return axes_.empty(); }
    const std::vector<Axis>& axes() const { return axes_; }

    // The grid's points, one value per axis each (one point without axes).
    std::size_t points() const;
    std::vector<PlanOverride> overrides(std::size_t point) const;
    // "fill=0.2, fb.latency=2" ("" without axes).
    std::string label(std::size_t point) const;

private:
    std::vector<Axis> axes_;
};

}  // namespace adstool
