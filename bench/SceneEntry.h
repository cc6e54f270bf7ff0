#pragma once
// The benchmarks' way into a screen of the game: a fresh app run on the emulated phone at 1280 x 720
// with the game's build list, `scene` loaded and run for a second; with `play`, the Play button pressed
// and the level begun. `prepare` runs once the run is fresh, before the scene loads (a transport, folders).

#include <functional>

#include "game/GlobalScripts.h"
#include "platform/android/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/services/FramePumps.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Ui.h"
#include "scenes/BuildList.h"

namespace qelbench {

inline constexpr double kStep = 1.0 / 60;

inline void enterScene(const char* scene, bool play, const std::function<void()>& prepare = {}) {
    qel::installFramePumps();
    qel::Engine& engine = qel::Engine::instance();
    engine.newRun(1);
    qel::Settings::setStore(nullptr);
    qel::Platform::setKind(qel::PlatformKind::Android);
    qel::Screen::setSize(1280, 720);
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

}  // namespace qelbench
