// qel::host::run: the command line of a game's program, then its window or its headless run.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/DesktopHost.h"
#include "app/GameOptions.h"
#include "app/HeadlessHost.h"
#include "app/HostedGame.h"
#include "qel/host/Host.h"

namespace qel::host {

namespace {

// The help text and the summary are output too: a full disk must not pass as success.
int finishOutput(int status) {
    std::cout.flush();
    if (std::cout) return status;
    std::cerr << app::HostedGame::prefix() << "cannot write to standard output\n";
    return status == 0 ? app::kExitOutputFailed : status;
}

}  // namespace

int run(const Game& game, int argc, char** argv) {
    app::HostedGame::set(game);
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

}  // namespace qel::host
