#pragma once
// The study's report: one self-contained HTML page (charts embedded as PNG data) with the figures per
// placement and per network, the time to the first ad, and the runs that reached the fallback with
// the command that replays each.

#include <string>

#include "app/ads/StudySummary.h"

namespace adstool {

class ReportPage {
public:
    static std::string html(const StudySummary& summary);
};

}  // namespace adstool
