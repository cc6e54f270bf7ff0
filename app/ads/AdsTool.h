#pragma once
// The command line of qel-ads: inspect, lint, simulate and merge, each with its own --help.

#include <string>
#include <vector>

namespace adstool {

// Exit statuses: 0 ok; 1 findings or a failed run; 2 the command line cannot be carried out.
int runAdsTool(const std::vector<std::string>& args);

}  // namespace adstool
