/*
 * Turns the command line into a GameOptions, or into a message and exit status. CLI11 writes most
 * values straight into a local GameOptions; the screen size and screenshot times arrive as text
 * and are checked by hand afterwards. ParseOutcome::options is filled at the very end, so each
 * early return leaves it empty, which tells the caller to print and exit.
 */
#include "app/GameOptions.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <map>

#include "app/HostedGame.h"
#include "qel/Version.h"

namespace app {

namespace {

// CLI11's range check lets NaN through (every comparison with it is false).
const CLI::Validator kFinite(
    [](const std::string& text) -> std::string {
        double v = 0;
        // The parse runs first, so isfinite looks at v only when the text was a number. "nan" may
        // parse, and is refused here.
        return CLI::detail::lexical_cast(text, v) && std::isfinite(v) ? "" : "Value " + text + " is not a finite number";
    },
    "FINITE");

// "off" gives an empty level, meaning no lines to stderr. The keys must match the names accepted
// by --log-level below, since the lookup after parsing throws on an unknown one.
const std::map<std::string, std::optional<qel::Log::Level>> kLogLevels = {
    {"debug", qel::Log::Level::Debug}, {"warning", qel::Log::Level::Warning}, {"error", qel::Log::Level::Error}, {"off", std::nullopt}};

}  // namespace

ParseOutcome parseGameOptions(const std::vector<std::string>& args) {
    GameOptions o;
    std::string logLevel = "warning";
    const qel::host::Game& game = HostedGame::get();
    CLI::App cli{game.description, game.program};
    cli.set_version_flag("--version", game.program + " " + (game.version.empty() ? QEL_VERSION : game.version),
                         "Print the version and exit");
    cli.add_flag("--headless", o.headless, "Run without a window on the virtual clock");
    // The option pointers are kept so that count() can tell after parsing whether the user gave a
    // value; the defaults already in `o` can't show that.
    auto* seconds = cli.add_option("--seconds", o.seconds, "Length of a headless run in seconds")->check(kFinite & CLI::Range(0.0, 86400.0));
    auto* fps = cli.add_option("--fps", o.fps, "Frames per second of the virtual clock")->check(CLI::Range(1, 1000));
    cli.add_option("--timeline", o.timelinePath, "Write the timeline to FILE as JSON Lines");
    cli.add_flag("--summary", o.summary, "Print a short summary of the timeline at the end");
    cli.add_flag("--show-fps", o.showFps, "Show the frame-rate readout (a testing aid; F2 in the window shows it too)");
    auto* seed = cli.add_option("--seed", o.seed, "Seed of the random source");
    cli.add_option("--scenario", o.scenarioPath,
                   "Run the session from a scenario file (JSON): headless, or in the window on the wall clock");
    cli.add_option("--data-dir", o.dataDir,
                   "Folder of the stored settings and private storage (headless: a temporary folder when "
                   "absent; window: the user data folder, ~/.local/share/" + game.program + ")");
    cli.add_option("--log-level", logLevel,
                   "Log lines written to stderr: debug (all), warning (problems only, the default), error or off; "
                   "the timeline keeps every line")
        ->check(CLI::IsMember({"debug", "warning", "error", "off"}));

    std::string screen;
    cli.add_option("--screen", screen,
                   "Headless: the screen size to lay the screens out at and paint screenshots at, WIDTHxHEIGHT "
                   "(1280x720 by default)");
    // Pairs arrive flat: "--screenshot-at 1 a.png --screenshot-at 2.5 b.png" gives 1, a.png, 2.5,
    // b.png.
    std::vector<std::string> shots;
    cli.add_option("--screenshot-at", shots,
                   "Write a PNG screenshot of the frame at SECONDS of the run to FILE (repeatable); headless runs "
                   "paint the frame offscreen")
        ->type_size(2)
        ->type_name("SECONDS FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);

    auto* preview = cli.add_option("--preview", o.previewUrl,
                                   "Send the maker's hosts to the HTTPS preview server at URL (qel-ads serve prints it)");
    cli.add_option("--preview-ca", o.previewCa, "The preview server's test authority (a PEM file qel-ads serve writes)")->needs(preview);
    // Together with the needs() above, either option without the other is a usage error. The
    // lookup is by name, so --preview-ca must be registered first.
    preview->needs("--preview-ca");

    // CLI11 takes arguments from the back of a vector, so "--fps 30" must be handed over as "30",
    // "--fps". The list must not contain the program name.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    ParseOutcome out;
    try {
        // Help and version requests are exceptions derived from ParseError, so their handlers must
        // come before the general one; they keep exit status 0.
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out.message = cli.help();
        return out;
    } catch (const CLI::CallForVersion&) {
        out.message = cli.version() + "\n";
        return out;
    } catch (const CLI::ParseError& e) {
        out.exitCode = kExitUsage;
        out.message = HostedGame::prefix() + e.what() + " (see --help)";
        return out;
    }
    // True even when the given value equals the default: "--fps 60" still counts as given, so a
    // scenario's value does not apply.
    o.secondsGiven = seconds->count() > 0;
    o.fpsGiven = fps->count() > 0;
    o.seedGiven = seed->count() > 0;
    o.logLevel = kLogLevels.at(logLevel);
    if (!screen.empty()) {
        int w = 0, h = 0;
        char x = 0, rest = 0;
        // Exactly three conversions must succeed. "1280x720" gives three, "1280" gives one, and
        // "1280x720p" gives four because the last %c catches trailing text. The separator must be
        // a lower-case x.
        if (std::sscanf(screen.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 64 || h < 64 || w > 8192 ||
            h > 8192) {
            out.exitCode = kExitUsage;
            out.message = HostedGame::prefix() + "--screen: '" + screen + "' is no WIDTHxHEIGHT from 64 to 8192 (see --help)";
            return out;
        }
        o.screenWidth = w;
        o.screenHeight = h;
    }
    for (std::size_t i = 0; i + 1 < shots.size(); i += 2) {
        double at = 0;
        // The time was read as text because it shares a list with file names, so it is converted
        // here. A NaN would pass the test for negatives, hence the isfinite check; 0 is allowed.
        if (!CLI::detail::lexical_cast(shots[i], at) || !std::isfinite(at) || at < 0) {
            out.exitCode = kExitUsage;
            out.message = HostedGame::prefix() + "--screenshot-at: '" + shots[i] + "' is no number of seconds from 0 (see --help)";
            return out;
        }
        if (shots[i + 1].empty()) {
            out.exitCode = kExitUsage;
            out.message = HostedGame::prefix() + "--screenshot-at: empty file name (see --help)";
            return out;
        }
        // Kept in command-line order, neither sorted by time nor cleared of duplicates.
        o.screenshots.emplace_back(at, shots[i + 1]);
    }
    out.options = o;
    return out;
}

}  // namespace app
