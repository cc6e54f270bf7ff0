#pragma once
// Prepares the built-in headless launch at build time, so a run only reads it: a scenario file that
// serves the account and global documents at the locations the local document names, the probe page,
// the cross-promotion icons (PNG files beside it) at the locations the account document names, and the
// full-screen pictures and the GIFs the global document names (the pictures copied beside it from the
// global document's folder, where the repository keeps them; the GIFs from gif/ beside it; one that is
// not there is not served).

#include <string>

namespace app {

class LaunchScenario {
public:
    static constexpr const char* kFileName = "DefaultLaunch.json";

    // The documents are the plain XML sources. Writes kFileName, the icons and the pictures into
    // `outDir`, next to the encrypted server documents the scenario names. Empty on success, otherwise
    // what went wrong.
    static std::string write(const std::string& localDocument, const std::string& accountDocument,
                             const std::string& globalDocument, const std::string& probeUrl,
                             const std::string& outDir);
};

}  // namespace app
