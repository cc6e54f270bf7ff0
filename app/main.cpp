// qel-game: a window when a display is there, otherwise (or with --headless) a run on the virtual clock.

#include <iostream>
#include <string>
#include <vector>

#include "app/DesktopHost.h"
#include "app/GameOptions.h"
#include "app/HeadlessHost.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseOutcome parsed = app::parseGameOptions(args);
    if (!parsed.options) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << (parsed.exitCode == 0 ? "" : "\n");
        return parsed.exitCode;
    }
    const app::GameOptions& options = *parsed.options;
    if (!options.headless) {
        if (auto status = app::runDesktop(options)) return *status;
    }
    return app::runHeadless(options);
}
