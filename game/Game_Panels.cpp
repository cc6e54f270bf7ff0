/*
 * Switches the play screen between its controls and its dialogs, setting the time scale, sounds,
 * ads and analytics that go with each. Dia_Success() and Dia_Failed() share diaCalled, so
 * whichever comes first keeps the other's dialog from opening. Game_Script reaches this object
 * through the static instance and calls most of the dialog methods. Levels and unlocks pass
 * between scenes in the settings, which Btn_Next() advances.
 */
#include "game/Game_Panels.h"

#include "game/GameAnalytics.h"
#include "game/Game_Script.h"
#include "game/GlobalScripts.h"
#include "mediation/GameAds.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/kits/HeadsUpDisplay.h"
#include "platform/settings/Settings.h"
#include "sdk/AGameUtils.h"
#include "sdk/PanelEvents.h"

using qel::Settings;

Game_Panels* Game_Panels::instance = nullptr;
bool Game_Panels::rateUsFlag = false;
bool Game_Panels::isGameOver = false;

void Game_Panels::resetStatics() {
    instance = nullptr;
    rateUsFlag = false;
    isGameOver = false;
}
QEL_REGISTER_STATIC_RESET(Game_Panels::resetStatics);

namespace {

// Accepts null, so a scene may leave out optional objects such as GameControls.
void show(qel::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// Null when there is no camera with that tag or it carries no audio source; callers check for it.
qel::AudioSource* cameraAudio() {
    qel::GameObject* cam = qel::engine().findWithTag("MainCamera");
    return cam ? cam->getComponent<qel::AudioSource>() : nullptr;
}

}  // namespace

void Game_Panels::awake() { instance = this; }

void Game_Panels::onDestroy() {
    // Another instance may have taken over already, and its pointer must stay.
    if (instance == this) instance = nullptr;
}

void Game_Panels::start() {
    // isGameOver and rateUsFlag are static and keep their values across scene loads, so each run
    // has to clear them itself.
    isGameOver = false;
    diaCalled = false;
    rateUsFlag = false;
}

void Game_Panels::click() {
    if (auto* source = gameObject().getComponent<qel::AudioSource>()) source->PlayOneShot(buttonSound);
}

void Game_Panels::hideGameControls() { show(GameControls, false); }

void Game_Panels::ClearUI() {
    qel::HeadsUpDisplay::showOverlay = false;
    show(PauseBtn, false);
    hideGameControls();
}

void Game_Panels::ShowUI() {
    qel::HeadsUpDisplay::showOverlay = true;
    show(PauseBtn, true);
}

void Game_Panels::Dia_Paused() {
    GameAds::showAd(GameAds::AdType::SELECTION);
    click();
    qel::Time::setTimeScale(0);
    hideGameControls();
    PanelEvents::show(pausedPanel, true);
    ClearUI();
}

// Leaves the time scale alone: Game_Script::OnTapResume() sets it back to 1 before calling this.
void Game_Panels::Dia_Resume() {
    click();
    ShowUI();
    show(PauseBtn, true);
    // Pausing hid the play controls; the player gets back what he had before.
    show(GameControls, true);
    PanelEvents::show(pausedPanel, false);
}

void Game_Panels::Btn_Resume() {
    click();
    show(PauseBtn, true);
    qel::Time::setTimeScale(1);
    if (auto* music = cameraAudio()) music->Play();
}

void Game_Panels::Dia_Failed() {
    if (auto* music = cameraAudio()) music->Stop();
    // Only the first result opens a dialog and asks for an ad. After a success, a late failure
    // still stops the music but leaves the success dialog in place.
    if (!diaCalled) {
        diaCalled = true;
        isGameOver = true;
        if (auto* source = gameObject().getComponent<qel::AudioSource>()) source->PlayOneShot(lvlFail);
        hideGameControls();
        ClearUI();
        PanelEvents::show(failedPanel, true);
        show(PauseBtn, false);
        qel::Time::setTimeScale(0);
        GameAds::showAd(GameAds::AdType::GP);
    }
    GameAnalytics::levelEvent("Failed ", "Failed");
}

void Game_Panels::Dia_TimesUp() {
    stopAllRoutines();
    qel::Time::setTimeScale(0);
    hideGameControls();
    show(PauseBtn, false);
    ClearUI();
    PanelEvents::show(failedPanel, true);
    GameAds::showAd(GameAds::AdType::GP);
}

void Game_Panels::Dia_Success() {
    if (diaCalled) return;
    diaCalled = true;
    isGameOver = true;
    ClearUI();
    if (auto* source = gameObject().getComponent<qel::AudioSource>()) source->PlayOneShot(lvlComplete);
    const int i = GlobalScripts::CurrLevelIndex;
    // After these level indices the rate panel comes first, and the success panel follows from
    // either of its buttons through CompletePanel_Active(). Index 8 opens RateusPanel, index 9
    // goes straight to successPanel.
    if (i == 0 || i == 8 || i == 13 || i == 19) PanelEvents::show(RateusPanel, true);
    else PanelEvents::show(successPanel, true);
    GameAnalytics::levelEvent("Sucess", "Sucess");
    show(PauseBtn, false);
    // Nearly frozen but not zero, because delayed calls count game time and would never fire at 0;
    // Rateus_btn() depends on this.
    qel::Time::setTimeScale(0.001f);
    GameAds::showAd(GameAds::AdType::GP);
}

void Game_Panels::Rateus_btn() {
    rateUsFlag = true;
    Settings::SetInt("Rated", 1);
    AGameUtils::rateUsLink();
    // At the success dialog's time scale of 0.001, 0.0005 s of game time is about half a second of
    // real time.
    invoke("CompletePanel_Active", 0.0005, [this] { CompletePanel_Active(); });
}

void Game_Panels::CompletePanel_Active() {
    PanelEvents::show(RateusPanel, false);
    PanelEvents::show(successPanel, true);
}

void Game_Panels::Later_btn() { CompletePanel_Active(); }

void Game_Panels::Dia_CommercialBreak() {
    ClearUI();
    PanelEvents::show(commercialpanel, true);
    // The flag is used up here, so a tap on a rate button spares the player one ad, not all later
    // ones.
    if (rateUsFlag) {
        rateUsFlag = false;
        return;
    }
    GameAds::showAd(GameAds::AdType::GP);
}

void Game_Panels::ShowAdd() { GameAds::showAd(GameAds::AdType::GP); }

void Game_Panels::Btn_Next() {
    const int old = Settings::GetInt("CurrentLevel", 0);
    GlobalScripts::CurrLevelIndex += 1;
    const int next = old + 1;
    Settings::SetInt("CurrentLevel", next);
    Settings::Save();
    click();
    if (next >= 1 && next <= 15) {
        const int open = Settings::GetInt("LevelOpen", 0);
        // Opens a level only when the furthest open one was just finished. With LevelOpen 4,
        // finishing level 4 gives next 5 and opens it; replaying level 2 gives 3 and changes
        // nothing.
        if (next == open + 1) {
            Settings::SetInt("LevelOpen", open + 1);
            Settings::Save();
        }
    }
    if (old == 15) {
        qel::engine().scenes().loadScene("Main_Scene");
        Settings::SetInt("CurrentLevel", 23);
    }
    qel::engine().scenes().loadScene("Game_Scene");
}

void Game_Panels::Btn_Restart() {
    click();
    qel::Time::setTimeScale(1);
}

void Game_Panels::Btn_Main() { click(); }

void Game_Panels::resetLevel() {
    qel::engine().scenes().loadScene("Game_Play");
    if (Game_Script::instance) Game_Script::instance->StartGame();
}
