/*
 * Unlocks mission buttons and leads on to a battle by one of two routes. ChangeScene loads the
 * named scene at once, while FreeBattle first sets the level index and environment, then puts up
 * the loading view and lets NextScene run after its delay. awake must set levelOpen before update
 * reads it each frame.
 */
#include "game/MissionSelection.h"

#include <algorithm>

#include "game/GlobalScripts.h"
#include "game/SceneOrder.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "sdk/PanelEvents.h"

using qel::Settings;

std::string MissionSelection::levelLoaded;

void MissionSelection::resetStatics() { levelLoaded.clear(); }
QEL_REGISTER_STATIC_RESET(MissionSelection::resetStatics);

namespace {
void show(qel::GameObject* o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void MissionSelection::click() {
    if (auto* source = gameObject().getComponent<qel::AudioSource>()) source->PlayOneShot(buttonSound);
}

void MissionSelection::awake() {
    if (Settings::GetInt("LevelOpen", 0) <= 0) Settings::SetInt("LevelOpen", 1);
    // The cap of 3 applies to the member alone: a stored 7 gives levelOpen 3 and stays 7 in the
    // settings.
    levelOpen = std::min(Settings::GetInt("LevelOpen", 0), 3);
}

void MissionSelection::update() {
    const int n = std::min(levelOpen, static_cast<int>(levelsContent.size()));
    for (int i = 0; i < n; ++i) {
        qel::GameObject* b = levelsContent[static_cast<std::size_t>(i)];
        // An empty slot gives a null button and is skipped.
        if (auto* button = b ? b->getComponent<qel::Button>() : nullptr) button->interactable = true;
    }
}

void MissionSelection::Missions() {
    show(scroll, true);
    show(missions, false);
    show(freebattle, false);
}

void MissionSelection::SelectWeather(int sneneNumber) { Settings::SetInt("Enviroment", sneneNumber); }

void MissionSelection::ChangeScene(const std::string& sceneName) {
    click();
    levelLoaded = sceneName;
    qel::engine().scenes().loadScene(sceneName);
}

void MissionSelection::FreeBattle() {
    click();
    // Set before the delay starts, so it is in place when GamePlay loads. LevelResult takes the
    // index modulo 10, so 10 picks entry 0 of the time table.
    GlobalScripts::CurrLevelIndex = 10;
    Settings::SetInt("Enviroment", 3);
    OnLoading1();
}

void MissionSelection::OnLoading1() {
    show(missions, false);
    show(freebattle, false);
    show(bg, false);
    show(scroll, false);
    show(btns, false);
    PanelEvents::show(loading, true);
    invoke("NextScene", 10, [this] { NextScene(); });
}

void MissionSelection::NextScene() { qel::engine().scenes().loadScene("GamePlay"); }

void MissionSelection::OnBtnBack() {
    click();
    SceneOrder::loadPrevious();
}
