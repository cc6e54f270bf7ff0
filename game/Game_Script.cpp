/*
 * Controls the course of a level run: a short intro, a frozen screen until Play is tapped, then
 * pause, restart and results. It turns taps and game events into calls on Game_Panels, which owns
 * the dialogs, and mostly sets the time scale itself. Results are delayed with invoke(), so they
 * wait for game time to pass. A Game_Panels instance must exist before these methods run.
 */
#include "game/Game_Script.h"

#include "game/GameAnalytics.h"
#include "game/Game_Panels.h"
#include "mediation/GameAds.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/settings/Settings.h"
#include "sdk/AGameUtils.h"
#include "sdk/PanelEvents.h"

using qel::Settings;

Game_Script* Game_Script::instance = nullptr;

void Game_Script::resetStatics() { instance = nullptr; }
QEL_REGISTER_STATIC_RESET(Game_Script::resetStatics);

namespace {
void show(qel::GameObject* o, bool on) {
    if (o) o->setActive(on);
}
// Dereferences the instance unchecked, so it may be called only while a Game_Panels is alive.
Game_Panels& panels() { return *Game_Panels::instance; }
}  // namespace

void Game_Script::awake() {
    restart = false;
    // Starts at 0 in each run; ShowAltAdds() raises it and ShowAltAddsAfter() reads it.
    addcall = 0;
    instance = this;
}

void Game_Script::onDestroy() {
    if (instance == this) instance = nullptr;
}

void Game_Script::start() { startRoutine(intro()); }

qel::Routine Game_Script::intro() {
    // Waits in game time, so the time scale must be above 0 when the scene starts.
    co_await qel::WaitForSeconds{0.5};
    StratGameAfterIntro();
}

void Game_Script::StratGameAfterIntro() {
    show(panels().RccCanvas, false);
    show(PlayButton, true);
    show(panels().PauseBtn, true);
    // Holds the game still until StartTheGamePlay() sets the scale back to 1.
    qel::Time::setTimeScale(0);
}

void Game_Script::click() {
    if (auto* source = gameObject().getComponent<qel::AudioSource>()) source->PlayOneShot(buttonSound);
}

void Game_Script::StartGame() {
    click();
    StartTheGamePlay();
    show(panels().RccCanvas, true);
}

void Game_Script::StartTheGamePlay() {
    qel::Time::setTimeScale(1);
    panels().ShowUI();
    GamePlayed = true;
}

void Game_Script::OnTapPause() {
    panels().ClearUI();
    qel::Time::setTimeScale(0);
    panels().Dia_Paused();
}

void Game_Script::OnTapResume() {
    // Dia_Resume() restores the panels but not the time scale, so it is set here.
    qel::Time::setTimeScale(1);
    panels().Dia_Resume();
    GameAds::HideBigBanner();
    GameAds::request_smart_banner();
}

void Game_Script::OnTapRestart() {
    // The scene loads asynchronously and the button may be tapped again meanwhile; the flag lets
    // only the first tap reload and be counted. awake() clears it for the new run.
    if (!restart) {
        restart = true;
        qel::Time::setTimeScale(1);
        panels().Btn_Restart();
        qel::Scene* active = qel::engine().scenes().activeScene();
        if (active) qel::engine().scenes().loadSceneAsync(active->name());
        GameAnalytics::levelEvent("Restart ", "Restart");
    }
    GameAds::HideBigBanner();
}

void Game_Script::OnTapMain() {
    GameAds::HideBigBanner();
    panels().Btn_Main();
    qel::engine().scenes().loadScene("Main_Scene");
}

void Game_Script::OnTapNext() {
    panels().Btn_Next();
    GameAds::HideBigBanner();
    qel::Time::setTimeScale(1);
}

void Game_Script::OnSuccessAfter() {
    show(panels().PauseBtn, false);
    // One second of game time passes before the dialog, so slow motion stretches the wait and a
    // pause suspends it.
    invoke("OnSuccess", 1, [this] { OnSuccess(); });
}

void Game_Script::OnSuccessAfter(bool NoNext) {
    // Takes away the way onward when no level follows; the rest matches the overload without a
    // parameter.
    if (NoNext) show(ContinueBtn, false);
    show(panels().mobileControls, false);
    show(panels().PauseBtn, false);
    invoke("OnSuccess", 1, [this] { OnSuccess(); });
}

void Game_Script::OnSuccess() { panels().Dia_Success(); }

void Game_Script::OnFailAfter(float time) { invoke("OnFail", time, [this] { OnFail(); }); }

void Game_Script::OnFail() { panels().Dia_Failed(); }

void Game_Script::OnRated() {
    Game_Panels::rateUsFlag = true;
    Settings::SetInt("Rated", 1);
    AGameUtils::rateUsLink();
}

// Counts how often the player has put off rating; ShowAltAddsAfter() stops asking once this
// reaches 2.
void Game_Script::OnLater() { Settings::SetInt("RateSeen", Settings::GetInt("RateSeen", 0) + 1); }

void Game_Script::HideAttempts() { show(AttemptImage, false); }

void Game_Script::closeCAdds() {
    if (obj1 && obj1->activeInHierarchy() && panels().mobileControls) show(panels().mobileControls, true);
    PanelEvents::show(CAdd, false);
    show(panels().PauseBtn, true);
    qel::Time::setTimeScale(1);
}

void Game_Script::ShowAltAdds() {
    GameAds::showAd(GameAds::AdType::GP);
    addcall += 1;
}

void Game_Script::ShowAltAddsAfter() {
    show(panels().mobileControls, false);
    show(panels().PauseBtn, false);
    const int rateSeen = Settings::GetInt("RateSeen", 0);
    const bool rated = Settings::GetInt("Rated", 0) == 1;
    bool rate = false;
    // Asks for a rating in place of an ad at the counts 2 and 5, if the player has not rated and
    // has put it off fewer than twice. With addcall 2, RateSeen 1 and Rated 0 the rating comes;
    // with Rated 1 an ad is shown and addcall becomes 3.
    if (addcall == 2 && rateSeen < 2) rate = !rated;
    else if (addcall == 5 && rateSeen <= 1 && !rated) rate = true;
    if (rate) invoke("OnSuccessRate", 5, [this] { OnSuccessRate(); });
    else invoke("ShowAltAdds", 5, [this] { ShowAltAdds(); });
}
