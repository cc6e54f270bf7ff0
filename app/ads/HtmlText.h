#pragma once
// The pieces the study's and the comparison's pages share: text escaped for HTML (and made valid
// UTF-8), numbers and shares as the pages print them, a chart as an embedded PNG, the page's head, and
// the configuration a study ran under (documents with their hashes, the effective orders and flags).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace adstool::html {

std::string escape(const std::string& s);
std::string fixed(double v, int digits = 2);
// "12.5 %" with a no-break space (a narrow column must not put the sign on a line of its own); "–" of 0.
std::string percent(double a, double b);
std::string image(const std::vector<std::uint8_t>& png, const std::string& alt);
// From <!doctype html> to <body>.
std::string head(const std::string& title);
// The "Configuration" section: `configuration` as StudyConfiguration makes it; `documentsRead` the runs
// by the documents their SDK parsed.
std::string configuration(const nlohmann::ordered_json& configuration, const std::map<std::string, long>& documentsRead);

}  // namespace adstool::html
