#pragma once
// The command line of qel-game, parsed with CLI11.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct GameOptions {
    bool headless = false;
    double seconds = 40;  // headless run length in game-clock seconds of real time
    int fps = 60;
    std::string timelinePath;  // JSON Lines; empty: not written
    bool summary = false;
    std::uint64_t seed = 0;
    // Whether the command line gave them; otherwise a scenario's values apply.
    bool secondsGiven = false;
    bool fpsGiven = false;
    bool seedGiven = false;
    std::string scenarioPath;  // empty: the built-in default launch
    std::string dataDir;       // stored settings and private storage; empty: a temporary directory
};

struct ParseOutcome {
    std::optional<GameOptions> options;  // empty: exit with `exitCode` after printing `message`
    int exitCode = 0;
    std::string message;  // help text (exit 0) or a one-line error (exit 2)
};

ParseOutcome parseGameOptions(const std::vector<std::string>& args);

}  // namespace app
