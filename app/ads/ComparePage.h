#pragma once
// The comparison's report: one self-contained HTML page, A against B: both configurations (documents
// with their hashes, the walks that differ), and per point of the sweep the figures per placement, per
// network and of revenue, each with A, B, the difference per run and its 95 % interval, and a chart.

#include <string>

#include "app/ads/Comparison.h"

namespace adstool {

class ComparePage {
public:
    static std::string html(const ComparisonSummary& summary);
};

}  // namespace adstool
