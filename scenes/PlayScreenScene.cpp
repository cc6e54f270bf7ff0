#include "scenes/PlayScreenScene.h"

#include "game/FinalShotCamera.h"
#include "game/GameManager.h"
#include "game/Game_Panels.h"
#include "game/Game_Script.h"
#include "game/GameplayPrefab.h"
#include "game/Levels_Handler.h"
#include "game/Objective_Handler.h"
#include "game/TimeController.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/kits/FirstPersonRig.h"
#include "platform/kits/HeadsUpDisplay.h"
#include "platform/kits/SniperGun.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

using qel::Anchor;
using qel::Color;
using W = SceneWidgets;

namespace {

// Level time limits by level index modulo 10: about three times what a steady player needs for the
// targets of the levels they apply to.
const std::vector<int> kTimeLimits{60, 60, 75, 90, 90, 90, 100, 100, 120, 120};

const qel::AudioClip* clip(const char* name) {
    static std::vector<std::unique_ptr<qel::AudioClip>> clips;
    for (auto& c : clips) {
        if (c->name == name) return c.get();
    }
    clips.push_back(std::make_unique<qel::AudioClip>(qel::AudioClip{name}));
    return clips.back().get();
}

}  // namespace

void buildPlayScreen() {
    W::adCallingHelper();
    qel::engine().create("GameplayPrefab").addComponent<GameplayPrefab>();

    // The player: body turns, camera pitches and carries the level music and the gun.
    qel::GameObject& player = qel::engine().create("Player");
    auto& rig = player.addComponent<qel::FirstPersonRig>();
    qel::GameObject& cam = qel::engine().create("Main Camera", &player.transform());
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition({0, 1.6f, 0});
    rig.cameraTransform = &cam.transform();
    auto& music = cam.addComponent<qel::AudioSource>();
    music.clip = clip("LevelMusic");
    music.Play();
    qel::GameObject& gunObject = qel::engine().create("SniperGun", &cam.transform());
    auto& gun = gunObject.addComponent<qel::SniperGun>();
    gun.rig = &rig;
    Levels_Handler::WireEmptyWeapon(gun);
    qel::GameObject& animCam = qel::engine().create("AnimCam");
    animCam.addComponent<FinalShotCamera>();
    animCam.setActive(false);

    // Heads-up canvas.
    qel::GameObject& canvas = W::canvas("Canvas");
    // The heads-up groups draw nothing of their own, so they cover neither the view nor each other's buttons.
    qel::GameObject& hud = W::group("RccCanvas", canvas, true);
    auto& objectiveText = W::text("ObjectiveText", hud, Anchor::Top, {440, 20, 400, 50}, "", 30);
    auto& targetsText = W::text("TargetsText", hud, Anchor::TopLeft, {20, 90, 200, 40}, "0", 26);
    auto& scoreText = W::text("ScoreText", hud, Anchor::TopLeft, {20, 140, 200, 40}, "", 26);
    auto& clockText = W::text("TimerText", hud, Anchor::TopLeft, {20, 20, 200, 50}, "", 32);
    qel::GameObject& controls = W::group("GameControls", hud, true);
    W::button("FireBtn", controls, Anchor::BottomRight, {1080, 500, 160, 160}, "Fire", [&gun] { gun.Fire(); });
    W::button("ZoomInBtn", controls, Anchor::Right, {1160, 260, 100, 80}, "+", [&gun] { gun.ZoomIn(); });
    W::button("ZoomOutBtn", controls, Anchor::Right, {1160, 360, 100, 80}, "-", [&gun] { gun.ZoomOut(); });
    qel::GameObject& mobile = W::group("MobileControls", hud, true);
    W::box("LookArea", mobile, Anchor::Left, {0, 120, 640, 600}, Color::clear());
    auto& hudKit = hud.addComponent<qel::HeadsUpDisplay>();

    qel::GameObject& banner = W::box("ObjectiveBanner", canvas, Anchor::Top, {340, 120, 600, 80}, Color{0, 0, 0, 0});
    W::text("ObjectiveBannerText", banner, Anchor::Stretch, {0, 0, 600, 80}, "Next objective", 30);
    banner.setActive(false);
    qel::GameObject& highlight = W::box("HighlightBox", canvas, Anchor::Top, {390, 220, 500, 60}, Color{0, 0, 0, 0.6f});
    auto& highlightText = W::text("HighlightText", highlight, Anchor::Stretch, {0, 0, 500, 60}, "", 24);
    highlight.setActive(false);
    qel::GameObject& timeUp = W::box("TimeUpBox", canvas, Anchor::Center, {390, 300, 500, 80}, Color{0.6f, 0, 0, 0.8f});
    auto& timeUpText = W::text("TimeUpText", timeUp, Anchor::Stretch, {0, 0, 500, 80}, "", 30);
    timeUp.setActive(false);
    qel::GameObject& introText = W::box("IntroBanner", canvas, Anchor::Bottom, {340, 560, 600, 70}, Color{0, 0, 0, 0.5f});
    W::text("IntroBannerText", introText, Anchor::Stretch, {0, 0, 600, 70}, "Get ready", 28);
    introText.setActive(false);

    // Level, objectives, countdown, score.
    LevelSlots slots = LevelContent::build(&cam.transform(), {&introText});
    qel::GameObject& manager = qel::engine().create("GameManager");
    auto& game = manager.addComponent<GameManager>();
    game.hud = &hudKit;
    qel::GameObject& levelsObject = qel::engine().create("LevelsHandler");
    levelsObject.addComponent<qel::AudioSource>();
    auto& levels = levelsObject.addComponent<Levels_Handler>();
    levels.game = &game;
    levels.skybox = slots.skies;
    levels.ActiveLevels = slots.levels;
    levels.Environments = slots.environments;
    levels.textStatment = &objectiveText;
    levels.textScore = &scoreText;
    levels.texttarget = &targetsText;
    levels.clip = clip("TargetBreak");
    auto& objectives = qel::engine().create("ObjectiveHandler").addComponent<Objective_Handler>();
    objectives.AllObjectives = slots.objectives;
    objectives.toFade = banner.getComponent<qel::Image>();
    objectives.lastcheckpointtext = &highlightText;
    objectives.MainCam = &cam;
    objectives.AnimCam = &animCam;
    auto& timer = qel::engine().create("TimeController").addComponent<TimeController>();
    timer.timecounterText = &clockText;
    timer.TimeUptext = &timeUpText;
    timer.timeToCompleteLevels = kTimeLimits;

    // Play-screen flow and panels.
    qel::GameObject& flow = qel::engine().create("GameFlow");
    flow.addComponent<qel::AudioSource>();
    auto& panels = flow.addComponent<Game_Panels>();
    auto& script = flow.addComponent<Game_Script>();
    hudKit.onDeath = [&panels] { panels.Dia_Failed(); };

    qel::Button& pause = W::button("PauseBtn", canvas, Anchor::TopRight, {1160, 20, 100, 80}, "II", [&script] { script.OnTapPause(); });
    // The P key stands for the pause button, so it pauses only while that button can be pressed: not again
    // on the pause panel, not over a result panel.
    hudKit.onPauseKey = [&script, &pause] {
        if (pause.isPressable()) script.OnTapPause();
    };
    // Play starts the run and takes the intro away with it: the attempts banner and the button itself.
    qel::Button& play = W::button("PlayButton", canvas, Anchor::Center, {540, 310, 200, 100}, "Play", [&script] { script.StartGame(); });
    play.onClick.add([&script] { script.HideAttempts(); });
    play.onClick.add([&play] { play.gameObject().setActive(false); });
    play.gameObject().setActive(false);
    qel::GameObject& attempts = W::box("AttemptImage", canvas, Anchor::Top, {490, 200, 300, 60}, Color{0, 0, 0, 0.5f});
    W::text("AttemptText", attempts, Anchor::Stretch, {0, 0, 300, 60}, "Attempt 1", 26);

    qel::GameObject& paused = W::panel("PausedPanel", canvas, false, Color{0, 0, 0, 0.7f});
    W::text("PausedTitle", paused, Anchor::Top, {440, 150, 400, 60}, "Paused", 40);
    W::button("ResumeBtn", paused, Anchor::Center, {540, 260, 200, 80}, "Resume", [&script] { script.OnTapResume(); });
    W::button("PauseRestartBtn", paused, Anchor::Center, {540, 360, 200, 80}, "Restart", [&script] { script.OnTapRestart(); });
    W::button("PauseMainBtn", paused, Anchor::Center, {540, 460, 200, 80}, "Menu", [&script] { script.OnTapMain(); });

    qel::GameObject& success = W::panel("SuccessPanel", canvas, false, Color{0, 0.2f, 0, 0.7f});
    W::text("SuccessTitle", success, Anchor::Top, {390, 150, 500, 60}, "Level Complete", 40);
    qel::Button& next = W::button("NextBtn", success, Anchor::Center, {540, 280, 200, 80}, "Next", [&script] { script.OnTapNext(); });
    W::button("SuccessRestartBtn", success, Anchor::Center, {540, 380, 200, 80}, "Restart", [&script] { script.OnTapRestart(); });
    W::button("SuccessMainBtn", success, Anchor::Center, {540, 480, 200, 80}, "Menu", [&script] { script.OnTapMain(); });

    qel::GameObject& rate = W::panel("RateusPanel", canvas, false, Color{0, 0, 0.2f, 0.8f});
    W::text("RateusTitle", rate, Anchor::Top, {340, 180, 600, 60}, "Enjoying the game? Rate us!", 34);
    W::button("RateNowBtn", rate, Anchor::Center, {420, 340, 200, 80}, "Rate Now", [&panels] { panels.Rateus_btn(); });
    W::button("LaterBtn", rate, Anchor::Center, {660, 340, 200, 80}, "Later", [&panels] { panels.Later_btn(); });

    qel::GameObject& failed = W::panel("FailedPanel", canvas, false, Color{0.2f, 0, 0, 0.7f});
    W::text("FailedTitle", failed, Anchor::Top, {390, 150, 500, 60}, "Level Failed", 40);
    W::button("FailRestartBtn", failed, Anchor::Center, {540, 300, 200, 80}, "Restart", [&script] { script.OnTapRestart(); });
    W::button("FailMainBtn", failed, Anchor::Center, {540, 400, 200, 80}, "Menu", [&script] { script.OnTapMain(); });

    qel::GameObject& commercial = W::panel("CommercialPanel", canvas, false, Color{0, 0, 0, 0.85f});
    W::text("CommercialTitle", commercial, Anchor::Center, {390, 280, 500, 60}, "Commercial Break", 36);
    W::button("CloseCAddBtn", commercial, Anchor::TopRight, {1180, 20, 80, 80}, "X", [&script] { script.closeCAdds(); });

    qel::GameObject& ratePrompt = W::panel("RatePrompt", canvas, false, Color{0, 0, 0.2f, 0.8f});
    W::button("RatePromptNowBtn", ratePrompt, Anchor::Center, {420, 340, 200, 80}, "Rate", [&script] { script.OnRated(); });
    W::button("RatePromptLaterBtn", ratePrompt, Anchor::Center, {660, 340, 200, 80}, "Later", [&script] { script.OnLater(); });

    panels.successPanel = &success;
    panels.RateusPanel = &rate;
    panels.failedPanel = &failed;
    panels.pausedPanel = &paused;
    panels.GameControls = &controls;
    panels.commercialpanel = &commercial;
    panels.PauseBtn = &pause.gameObject();
    panels.mobileControls = &mobile;
    panels.lvlComplete = clip("LevelComplete");
    panels.lvlFail = clip("LevelFail");
    panels.buttonSound = W::clickSound();
    panels.RccCanvas = &hud;
    script.PlayButton = &play.gameObject();
    script.AttemptImage = &attempts;
    script.CAdd = &commercial;
    script.buttonSound = W::clickSound();
    script.obj1 = &player;
    script.ContinueBtn = &next.gameObject();
}

void registerPlayScreens(qel::SceneManager& manager) {
    manager.registerScene(kGameScene, "Game_Scene", buildPlayScreen);
    manager.registerScene(kGamePlayScene, "GamePlay", buildPlayScreen);
    manager.registerScene(kGame_PlayScene, "Game_Play", buildPlayScreen);
}

}  // namespace scenes
