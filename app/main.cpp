// qel-game: a window when a display is there, otherwise (or with --headless) a run on the virtual clock.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/DesktopHost.h"
#include "app/GameOptions.h"
#include "app/HeadlessHost.h"

namespace {

// The help text and the summary are output too: a full disk must not pass as success.
int finishOutput(int status) {
    std::cout.flush();
    if (std::cout) return status;
    std::cerr << "qel-game: cannot write to standard output\n";
    return status == 0 ? app::kExitOutputFailed : status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseOutcome parsed = app::parseGameOptions(args);
    if (!parsed.options) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << (parsed.exitCode == 0 ? "" : "\n");
        return finishOutput(parsed.exitCode);
    }
    const app::GameOptions& options = *parsed.options;
    std::optional<int> status;
    if (!options.headless) status = app::runDesktop(options);
    if (!status) status = app::runHeadless(options);
    return finishOutput(*status);
}
