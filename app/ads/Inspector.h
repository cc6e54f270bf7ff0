#pragma once
// `qel-ads inspect`: the documents applied in the order local, account, global as a launch applies
// them, the source kind and the changes after each, and the effective configuration at the end.

#include <iosfwd>
#include <string>
#include <vector>

namespace adstool {

class Inspector {
public:
    // 0 when every document was accepted, 1 when the SDK rejects one (the launch stops fetching
    // there), 2 when a file cannot be read.
    static int run(const std::vector<std::string>& documents, const std::string& passPhrase, const std::string& platform,
                   const std::vector<std::string>& installed, bool json, std::ostream& out, std::ostream& err);
};

}  // namespace adstool
