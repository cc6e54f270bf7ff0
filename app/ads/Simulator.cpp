#include "app/ads/Simulator.h"

#include <charconv>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/DataDir.h"
#include "app/HostedGame.h"
#include "app/ScenarioRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Timeline.h"
#include "platform/http/SimulatedTransport.h"
#include "platform/files/Files.h"
#include "platform/gif/GifDecoder.h"
#include "platform/image/Texture.h"
#include "platform/settings/Settings.h"
#include "sdk/AGameUtils.h"
#include "sdk/StringCipher.h"

namespace adstool {

std::optional<Shard> Shard::parse(const std::string& text) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    Shard s;
    const char* b = text.data();
    const char* e = b + text.size();
    auto r1 = std::from_chars(b, b + slash, s.index);
    auto r2 = std::from_chars(b + slash + 1, e, s.count);
    if (r1.ec != std::errc() || r1.ptr != b + slash || r2.ec != std::errc() || r2.ptr != e) return std::nullopt;
    if (s.count < 1 || s.index < 1 || s.index > s.count) return std::nullopt;
    return s;
}

std::string StudyPlan::replayCommand(std::uint64_t runSeed) const {
    std::string cmd = app::HostedGame::get().program + " --headless";
    if (!scenarioPath.empty()) cmd += " --scenario " + scenarioPath;
    if (secondsGiven) {
        std::string seconds = std::to_string(*secondsGiven);
        seconds.erase(seconds.find_last_not_of('0') + 1);
        if (seconds.ends_with('.')) seconds.pop_back();
        cmd += " --seconds " + seconds;
    }
    return cmd + " --seed " + std::to_string(runSeed);
}

app::Scenario Simulator::prepare(const std::string& scenarioPath) {
    app::Scenario s = scenarioPath.empty() ? app::ScenarioRunner::defaultLaunch(app::HostedGame::get().launchDir)
                                           : app::loadScenario(scenarioPath);
    for (auto& route : s.http) {
        if (!route.encrypt) continue;
        route.body = EncryptStringSample::StringCipher::Encrypt(route.body.value_or(""), AGameUtils::Cipher_Passwords);
        route.encrypt = false;
    }
    return s;
}

namespace {

// The runs' private storage lives only as long as a run: in memory where the system offers a RAM
// file system, else in the temporary folder.
std::filesystem::path runsFolder() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    if (std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0) return shm;
    return std::filesystem::temp_directory_path();
}

void writeTimeline(const std::string& dir, std::uint64_t seed) {
    std::filesystem::create_directories(dir);
    const auto path = std::filesystem::path(dir) / ("seed-" + std::to_string(seed) + ".jsonl");
    std::ofstream out(path);
    for (const auto& e : qel::Timeline::global().events()) out << e.toJson() << '\n';
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void Simulator::run(const app::Scenario& scenario, const StudyPlan& plan,
                    const std::function<void(const RunResult&)>& done) {
    app::HeadlessSession::keepPictureBlocksOnHeap();
    qel::Engine& engine = qel::Engine::instance();
    qel::Timeline& timeline = qel::Timeline::global();
    const auto echo = qel::Log::echoLevel();
    // A study's warnings are in its tallies; thousands of runs must not flood the terminal.
    qel::Log::setEchoLevel(std::nullopt);
    const bool keepTimelines = !plan.timelineDir.empty();
    timeline.setRetain(keepTimelines);
    // Every run decrypts the same documents: one key derivation per document for the whole study.
    EncryptStringSample::StringCipher::shareDerivations(true);
    qel::Texture::shareCoding(true);
    qel::GifDecoder::shareDecodes(true);
    // The asset folder is read-only; the runs' private storage is read afresh.
    qel::SimulatedTransport::shareFileReads(std::filesystem::absolute(app::HostedGame::get().assetDir).string());

    // Every run keeps its settings and files in memory, afresh at its start, so the folder they are
    // named after stays empty and one serves all of this worker's runs.
    const auto data = app::DataDir::temporaryIn(runsFolder());
    data->keepSettingsInMemory();
    data->keepFilesInMemory();
    for (int k = 0; k < plan.runs; ++k) {
        if (!plan.shard.holds(k)) continue;
        RunResult result;
        result.seed = plan.seedOf(k);
        timeline.clear();
        {
            app::SessionTally tally;
            app::HeadlessSession::run(scenario, result.seed, plan.length, *data);
            result.tally = tally.finish(engine.realTime());
            // What qel-game would have written: the run's events, before the teardown's.
            if (keepTimelines && !result.tally.fallbacks.empty()) writeTimeline(plan.timelineDir, result.seed);
            engine.newRun(result.seed);
            qel::Settings::setStore(nullptr);
        }
        done(result);
    }
    timeline.clear();
    timeline.setRetain(true);
    EncryptStringSample::StringCipher::shareDerivations(false);
    qel::Texture::shareCoding(false);
    qel::GifDecoder::shareDecodes(false);
    qel::Files::setPrivateInMemory(false);
    qel::SimulatedTransport::shareFileReads("");
    qel::Log::setEchoLevel(echo);
}

}  // namespace adstool
