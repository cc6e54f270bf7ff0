#include "app/HeadlessHost.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "app/GameRuntime.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "app/TimelineWriter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Timeline.h"
#include "platform/files/Files.h"
#include "platform/settings/Settings.h"

#ifndef QEL_ASSET_DIR
#define QEL_ASSET_DIR "assets"
#endif
#ifndef QEL_ASSET_SERVER_DIR
#define QEL_ASSET_SERVER_DIR "assets-server"
#endif

namespace app {

namespace {

// The run's data folder: the one given, or a fresh temporary one removed at the end.
class DataDir {
public:
    explicit DataDir(const std::string& given) {
        if (!given.empty()) {
            path_ = given;
            std::error_code ec;
            std::filesystem::create_directories(path_, ec);
            if (ec) throw std::runtime_error("cannot create the data folder " + path_ + ": " + ec.message());
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-run-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
        path_ = pattern;
        temporary_ = true;
    }
    ~DataDir() {
        if (!temporary_) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool temporary_ = false;
};

}  // namespace

int runHeadless(const GameOptions& options) {
    std::optional<Scenario> scenario;
    try {
        if (options.scenarioPath.empty())
            scenario = ScenarioRunner::defaultLaunch(QEL_ASSET_DIR, QEL_ASSET_SERVER_DIR);
        else
            scenario = loadScenario(options.scenarioPath);
    } catch (const ScenarioError& e) {
        std::cerr << "qel-game: scenario " << options.scenarioPath << ": " << e.what() << "\n";
        return 2;
    }
    // The command line wins over the scenario, which wins over the defaults.
    const double seconds = options.secondsGiven ? options.seconds : scenario->seconds.value_or(options.seconds);
    const int fps = options.fpsGiven ? options.fps : scenario->fps.value_or(options.fps);
    const std::uint64_t seed = options.seedGiven ? options.seed : scenario->seed.value_or(options.seed);

    std::unique_ptr<TimelineWriter> writer;
    std::unique_ptr<DataDir> data;
    try {
        data = std::make_unique<DataDir>(options.dataDir);
        writer = std::make_unique<TimelineWriter>(options.timelinePath);
    } catch (const std::exception& e) {
        std::cerr << "qel-game: " << e.what() << "\n";
        return 2;
    }
    // A long run streams to the file; keeping every event in memory is for tests.
    qel::Timeline::global().setRetain(false);
    qel::Engine& engine = qel::Engine::instance();
    ScenarioRunner runner(std::move(*scenario));
    startAppRun(seed, [&engine, &runner, &data] { runner.install(data->path(), [&engine] { return engine.realTime(); }); });

    const double step = 1.0 / fps;
    const auto frames = static_cast<long long>(std::llround(seconds * fps));
    for (long long i = 0; i < frames && !engine.quitRequested(); ++i) {
        runner.beforeFrame();
        engine.frame(step);
    }
    engine.quit();

    if (options.summary) std::cout << writer->summary();
    writer.reset();
    engine.newRun(seed);
    // Close the database before its folder may go.
    qel::Settings::setStore(nullptr);
    qel::Timeline::global().setRetain(true);
    return 0;
}

}  // namespace app
