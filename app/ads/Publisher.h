#pragma once
// `qel-ads publish`: the server side of a configuration, laid out as the game's addresses expect it,
// ready to upload to any static host: the account and global documents (encrypted, as the game reads
// them) at the addresses the local document names, and every icon, GIF and full-screen picture at the
// address the documents name it by, as OUT/<host>/<path>. The documents are linted first and refused on
// errors. Each file comes from the scenario's route at its address (the built-in launch's by default),
// else from a file of the same name under a --files folder. OUT/published.json lists what went where.

#include <iosfwd>
#include <string>
#include <vector>

#include "app/Scenario.h"

namespace adstool {

class Publisher {
public:
    // 0 published; 1 refused (lint errors, an address with no file, an address that is no place in a
    // folder); 2 the output folder cannot be used. Findings and reasons go to `err`, the summary to `out`.
    static int run(const app::Scenario& scenario, const std::vector<std::string>& fileFolders, const std::string& outDir,
                   std::ostream& out, std::ostream& err);

    // Where an address lives in the published folder ("ads.example/QTS1/GlobalDetails.txt"); "" with
    // `why` set when it cannot: not http(s), a query, a host or a path segment that is no folder name.
    static std::string placeOf(const std::string& address, std::string& why);
};

}  // namespace adstool
