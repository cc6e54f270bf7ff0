#pragma once
// The benchmarks' way into a screen of the game: a fresh app run on the emulated phone at 1280 x 720
// with the game's build list, `scene` loaded and run for a second; with `play`, the Play button pressed
// and the level begun. `prepare` runs once the run is fresh, before the scene loads (a transport).
// Assets come from the build's folder and caches and the analytics log go to a folder of the
// benchmark's own, never the working directory (a benchmark started in the source tree wrote there).

#include <filesystem>
#include <functional>
#include <system_error>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "game/GlobalScripts.h"
#include "platform/android/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/services/FramePumps.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Ui.h"
#include "scenes/BuildList.h"

namespace qelbench {

inline constexpr double kStep = 1.0 / 60;

// The process's own private folder, made once (the benchmark removes it at its end).
inline const std::string& privateRoot() {
    static const std::string root = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("qel-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    return root;
}

inline void enterScene(const char* scene, bool play, const std::function<void()>& prepare = {}) {
    qel::installFramePumps();
    qel::Engine& engine = qel::Engine::instance();
    engine.newRun(1);
    qel::Settings::setStore(nullptr);
    qel::Platform::setKind(qel::PlatformKind::Android);
    qel::Screen::setSize(1280, 720);
    qel::Files::setAssetRoot(QEL_ASSET_DIR);
    qel::Files::setPrivateRoot(privateRoot());
    if (prepare) prepare();
    engine.scenes().clearBuildList();
    scenes::registerBuildList(engine.scenes());
    qel::Settings::SetInt("CurrentLevel", 1);
    GlobalScripts::CurrLevelIndex = 0;
    engine.scenes().loadScene(scene);
    for (int i = 0; i < 60; ++i) engine.frame(kStep);
    if (play) {
        qel::Ui::tap("PlayButton");
        for (int i = 0; i < 10; ++i) engine.frame(kStep);
    }
}

// The benchmarks' main: runs them, then removes the private folder.
inline int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(privateRoot(), ignored);
    return 0;
}

}  // namespace qelbench
