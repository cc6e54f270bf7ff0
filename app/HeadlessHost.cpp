#include "app/HeadlessHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "app/DataDir.h"
#include "app/HeadlessSession.h"
#include "app/Preview.h"
#include "app/HostedGame.h"
#include "app/SessionTally.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "app/Screenshots.h"
#include "app/TimelineWriter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Timeline.h"
#include "platform/files/Files.h"
#include "platform/http/CurlTransport.h"
#include "platform/http/Http.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Screen.h"

namespace app {

int runHeadless(const GameOptions& options) {
    HeadlessSession::keepPictureBlocksOnHeap();
    std::optional<Scenario> scenario;
    try {
        if (!options.scenarioPath.empty())
            scenario = loadScenario(options.scenarioPath);
        else if (const std::string& launch = HostedGame::get().launchDir; !launch.empty())
            scenario = ScenarioRunner::defaultLaunch(launch);
        else
            scenario = Scenario{};
    } catch (const ScenarioError& e) {
        const std::string file = options.scenarioPath.empty() ? "of the built-in launch" : options.scenarioPath;
        std::cerr << HostedGame::prefix() << "scenario " << file << ": " << e.what() << "\n";
        return kExitUsage;
    }
    // A preview asks its server for the hosts it serves before the run starts.
    std::optional<Preview> preview;
    if (!Preview::connectIfAsked(options, preview)) return kExitUsage;
    // The command line wins over the scenario, which wins over the defaults.
    const double seconds = options.secondsGiven ? options.seconds : scenario->seconds.value_or(options.seconds);
    const int fps = options.fpsGiven ? options.fps : scenario->fps.value_or(options.fps);
    const std::uint64_t seed = options.seedGiven ? options.seed : scenario->seed.value_or(options.seed);

    std::unique_ptr<TimelineWriter> writer;
    std::unique_ptr<DataDir> data;
    try {
        data = std::make_unique<DataDir>(options.dataDir, std::nullopt);
        // A throw-away folder is removed at the end, so no one can read it: its settings and files need
        // not reach the disk at all.
        if (options.dataDir.empty()) {
            data->keepSettingsInMemory();
            data->keepFilesInMemory();
        }
        writer = std::make_unique<TimelineWriter>(options.timelinePath);
    } catch (const std::exception& e) {
        std::cerr << HostedGame::prefix() << e.what() << "\n";
        return kExitUsage;
    }
    // A long run streams to the file; keeping every event in memory is for tests.
    qel::Timeline::global().setRetain(false);
    const auto echo = qel::Log::echoLevel();
    qel::Log::setEchoLevel(options.logLevel);
    // Offscreen frames only when a screenshot asks for one: a plain run never loads SDL.
    const bool shotActions = std::any_of(scenario->actions.begin(), scenario->actions.end(),
                                         [](const Scenario::Action& a) { return a.kind == Scenario::Action::Kind::Screenshot; });
    Screenshots shots(options.screenshots, shotActions);
    SessionHooks hooks;
    hooks.screenshot = [&shots](const std::string& file) { return shots.take(file, nullptr); };
    qel::CurlTransport* previewTransport = nullptr;
    if (preview)
        hooks.afterInstall = [&preview, &previewTransport] {
            auto transport = preview->transport();
            previewTransport = transport.get();
            qel::Http::setTransport(std::move(transport));
        };
    hooks.afterFrame = [&shots, &previewTransport, &options] {
        // The run's screen from its first frame on (a new app run starts at the default size).
        qel::Screen::setSize(options.screenWidth, options.screenHeight);
        shots.afterFrame(qel::Engine::instance().realTime(), nullptr);
        if (previewTransport) Preview::waitForTransfers(*previewTransport);
    };
    SessionTally tally;
    const SessionOutcome outcome = HeadlessSession::run(std::move(*scenario), seed, {seconds, fps}, *data, hooks);
    const RunTally digest = tally.finish(qel::Engine::instance().realTime());
    const std::vector<std::string> shotProblems = shots.problems();

    const std::optional<std::string> written = writer->finish();
    if (options.summary) std::cout << digest.text() << writer->summary();
    writer.reset();
    qel::Engine::instance().newRun(seed);
    // Close the database before its folder may go.
    qel::Settings::setStore(nullptr);
    qel::Timeline::global().setRetain(true);
    qel::Log::setEchoLevel(echo);

    if (written) {
        std::cerr << HostedGame::prefix() << *written << "\n";
        return kExitOutputFailed;
    }
    for (const std::string& p : shotProblems) std::cerr << HostedGame::prefix() << p << "\n";
    if (!shotProblems.empty()) return kExitOutputFailed;
    if (const std::size_t failed = outcome.failedActions) {
        std::cerr << HostedGame::prefix() << failed << " of " << outcome.actions
                  << " scenario actions could not be carried out\n";
        return kExitActionsFailed;
    }
    return 0;
}

}  // namespace app
