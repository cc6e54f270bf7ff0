#include "app/ads/Simulator.h"

#include <charconv>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/DataDir.h"
#include "app/ads/TextOut.h"
#include "app/HostedGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Timeline.h"
#include "platform/http/SimulatedTransport.h"
#include "platform/files/Files.h"
#include "platform/gif/GifDecoder.h"
#include "platform/image/Texture.h"
#include "platform/settings/Settings.h"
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
    // Pasted into a shell, every argument must come back as it was, whatever the file is called.
    std::string cmd = app::HostedGame::get().program + " --headless";
    const std::string& scenario = replayScenario.empty() ? scenarioPath : replayScenario;
    if (!scenario.empty()) cmd += " --scenario " + shellQuote(scenario);
    if (secondsGiven) {
        std::string seconds = std::to_string(*secondsGiven);
        seconds.erase(seconds.find_last_not_of('0') + 1);
        if (seconds.ends_with('.')) seconds.pop_back();
        cmd += " --seconds " + seconds;
    }
    return cmd + " --seed " + std::to_string(runSeed);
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

Simulator::Simulator(std::string timelineDir) : timelineDir_(std::move(timelineDir)), echo_(qel::Log::echoLevel()) {
    app::HeadlessSession::keepPictureBlocksOnHeap();
    // A study's warnings are in its tallies; thousands of runs must not flood the terminal.
    qel::Log::setEchoLevel(std::nullopt);
    qel::Timeline::global().setRetain(!timelineDir_.empty());
    // Every run decrypts the same documents: one key derivation per document for the whole study.
    EncryptStringSample::StringCipher::shareDerivations(true);
    qel::Texture::shareCoding(true);
    qel::GifDecoder::shareDecodes(true);
    // The asset folder is read-only; the runs' private storage is read afresh.
    qel::SimulatedTransport::shareFileReads(std::filesystem::absolute(app::HostedGame::get().assetDir).string());
    // Every run keeps its settings and files in memory, afresh at its start, so the folder they are
    // named after stays empty and one serves all of this process's runs (and its workers').
    data_ = app::DataDir::temporaryIn(runsFolder());
    data_->keepSettingsInMemory();
    data_->keepFilesInMemory();
}

Simulator::~Simulator() {
    qel::Timeline& timeline = qel::Timeline::global();
    timeline.clear();
    timeline.setRetain(true);
    EncryptStringSample::StringCipher::shareDerivations(false);
    qel::Texture::shareCoding(false);
    qel::GifDecoder::shareDecodes(false);
    qel::Files::setPrivateInMemory(false);
    qel::SimulatedTransport::shareFileReads("");
    qel::Log::setEchoLevel(echo_);
}

RunResult Simulator::run(const app::Scenario& scenario, std::uint64_t seed, app::SessionLength length, const RunSetup& setup) {
    return run(std::make_shared<const app::Scenario>(scenario), seed, length, setup);
}

RunResult Simulator::run(const std::shared_ptr<const app::Scenario>& scenario, std::uint64_t seed, app::SessionLength length,
                         const RunSetup& setup) {
    qel::Engine& engine = qel::Engine::instance();
    qel::Timeline& timeline = qel::Timeline::global();
    RunResult result;
    result.seed = seed;
    timeline.clear();
    app::SessionTally tally(setup.keepWalks);
    app::SessionHooks hooks;
    hooks.afterInstall = setup.afterInstall;
    app::HeadlessSession::run(scenario, seed, length, *data_, hooks);
    result.tally = tally.finish(engine.realTime());
    if (setup.ended) setup.ended();
    // What qel-game would have written: the run's events, before the teardown's.
    if (!timelineDir_.empty() && !result.tally.fallbacks.empty()) writeTimeline(timelineDir_, seed);
    engine.newRun(seed);
    qel::Settings::setStore(nullptr);
    return result;
}

void Simulator::run(const app::Scenario& scenario, const StudyPlan& plan, const Shard& slice,
                    const std::function<void(const RunResult&)>& done, const std::function<RunSetup(std::uint64_t seed)>& setup) {
    const auto shared = std::make_shared<const app::Scenario>(scenario);
    for (int k = 0; k < plan.runs; ++k) {
        if (!slice.holds(k)) continue;
        const std::uint64_t seed = plan.seedOf(k);
        done(run(shared, seed, plan.length, setup ? setup(seed) : RunSetup{}));
    }
}

}  // namespace adstool
