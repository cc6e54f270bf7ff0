#pragma once
// The command line of qel-game (and of every game run by qel::host::run), parsed with CLI11.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace app {

struct GameOptions {
    bool headless = false;
    double seconds = 40;  // headless run length on the virtual clock: seconds × fps frames of 1/fps s each
    int fps = 60;
    std::string timelinePath;  // JSON Lines; empty: not written
    bool summary = false;
    bool showFps = false;  // the frame-rate readout, a testing aid (the window shows it with F2 too)
    // The screen a headless run lays its screens out at and paints its screenshots at.
    int screenWidth = 1280, screenHeight = 720;
    std::uint64_t seed = 0;
    // Whether the command line gave them; otherwise a scenario's values apply.
    bool secondsGiven = false;
    bool fpsGiven = false;
    bool seedGiven = false;
    std::string scenarioPath;  // empty: the built-in default launch
    std::string dataDir;       // stored settings and private storage; empty: a temporary directory
    // Log lines at this level or above go to stderr (empty: none); the timeline keeps every line anyway.
    std::optional<qel::Log::Level> logLevel = qel::Log::Level::Warning;
    // PNG screenshots at seconds of the run's real clock (the window's, or the headless virtual one).
    std::vector<std::pair<double, std::string>> screenshots;
    // The maker's hosts sent to this preview server (qel-ads serve) over HTTPS, its test authority
    // (previewCa) trusted for them alone; empty: none.
    std::string previewUrl;
    std::string previewCa;
};

// Exit statuses of qel-game besides 0.
inline constexpr int kExitOutputFailed = 1;   // the timeline or standard output could not be written in full
inline constexpr int kExitUsage = 2;          // a bad command line or scenario, or a file it names cannot be opened
inline constexpr int kExitActionsFailed = 3;  // the run ended, but scenario actions could not be carried out

struct ParseOutcome {
    std::optional<GameOptions> options;  // empty: exit with `exitCode` after printing `message`
    int exitCode = 0;
    std::string message;  // help text (exit 0) or a one-line error (kExitUsage)
};

ParseOutcome parseGameOptions(const std::vector<std::string>& args);

}  // namespace app
