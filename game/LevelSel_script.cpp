/*
 * Keeps the stored unlock count within range, opens that many level buttons and carries a chosen
 * level to the play screen. start must settle levelOpen before update uses it each frame.
 * ChangeScene switches to the loading view, stores the level number and schedules waiting, which
 * opens the scene; meanwhile the static loadcheck makes update animate the slider and circles. The
 * choice is handed on through the CurrentLevel setting and CurrLevelIndex.
 */
#include "game/LevelSel_script.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "game/GlobalScripts.h"
#include "game/SceneOrder.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "sdk/PanelEvents.h"

using qel::Settings;

bool LevelSel_script::loadcheck = false;
std::string LevelSel_script::levelLoaded;

void LevelSel_script::resetStatics() {
    loadcheck = false;
    levelLoaded.clear();
}
QEL_REGISTER_STATIC_RESET(LevelSel_script::resetStatics);

namespace {
void show(qel::GameObject* o, bool on) {
    if (o) o->setActive(on);
}
void spin(qel::Transform* t, float degrees) {
    if (t) t->setLocalRotation(t->localRotation() * qel::Quat::angleAxis(degrees, qel::Vec3::forward()));
}
}  // namespace

void LevelSel_script::start() {
    qel::Time::setTimeScale(1);
    if (!Settings::HasKey("CurrentLevel")) Settings::SetInt("CurrentLevel", 1);
    const int open = Settings::GetInt("LevelOpen", 0);
    // Keeps the stored value within 1 to 24: 0 or less becomes 1, and 25 or more becomes 24.
    if (open <= 0) Settings::SetInt("LevelOpen", 1);
    else if (open >= 25) Settings::SetInt("LevelOpen", 24);
    levelOpen = Settings::GetInt("LevelOpen", 0);
    Settings::Save();
}

void LevelSel_script::update() {
    // The smaller of the two counts bounds the loop, so a high unlock count can't index past the
    // buttons.
    const int n = std::min(levelOpen, static_cast<int>(levelsContent.size()));
    for (int i = 0; i < n; ++i) {
        qel::GameObject* b = levelsContent[static_cast<std::size_t>(i)];
        if (!b) continue;
        if (auto* button = b->getComponent<qel::Button>()) button->interactable = true;
        if (qel::Transform* lock = b->transform().child(1)) lock->gameObject().setActive(false);
    }
    if (!loadcheck) return;
    if (loadingSlider) {
        // Grows by 0.1 per second of game time, so ten seconds add 1.0, in step with the delay
        // given to invoke in ChangeScene.
        loadingSlider->setValue(loadingSlider->value() + qel::Time::deltaTime() * 0.1f);
        if (LoadingText) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "<size=15>%.0f</size>", static_cast<double>(loadingSlider->value() * 100.0f));
            LoadingText->text = buf;
        }
    }
    // Unscaled time keeps the circles turning even at time scale 0; at speed 300, a 0.02 second
    // frame turns them 6 degrees.
    const float dt = useTimeScale ? qel::Time::deltaTime() : qel::Time::unscaledDeltaTime();
    spin(LoadingCircle, -LoadingCircleSpeed * dt);
    spin(LoadingCircle1, LoadingCircleSpeed * dt);
    spin(LoadingCircle2, LoadingCircleSpeed * dt);
}

void LevelSel_script::ChangeScene(const std::string& sceneName) {
    OnLoading();
    levelLoaded = sceneName;
    // The button text is scene data; text that is not a number reads as 0 and starts no load.
    int level = 0;
    auto [ptr, ec] = std::from_chars(sceneName.data(), sceneName.data() + sceneName.size(), level);
    // The end check rejects trailing characters: "7" passes, while "7a" parses as 7 but stops
    // early and becomes 0.
    if (ec != std::errc() || ptr != sceneName.data() + sceneName.size()) level = 0;
    Settings::SetInt("CurrentLevel", level);
    Settings::Save();
    if (level >= 1 && level <= 25) {
        qel::Time::setTimeScale(1);
        invoke("waiting", 10, [this] { waiting(); });
    }
}

void LevelSel_script::OnLoading() {
    loadcheck = true;
    show(button_back, false);
    PanelEvents::show(loading, true);
    show(SoundObj, false);
    show(back, false);
}

void LevelSel_script::waiting() { qel::engine().scenes().loadScene("Game_Scene"); }

void LevelSel_script::setGlobalIndex(int temp) { GlobalScripts::CurrLevelIndex = temp; }

void LevelSel_script::OnBtnBack() { SceneOrder::loadPrevious(); }

void LevelSel_script::OnBtnMissions() {
    if (auto* source = gameObject().getComponent<qel::AudioSource>()) source->PlayOneShot(buttonSound);
    SceneOrder::loadNext();
}
