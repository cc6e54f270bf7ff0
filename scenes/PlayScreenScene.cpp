#include "scenes/PlayScreenScene.h"

#include "game/AttemptCounter.h"
#include "game/FinalShotCamera.h"
#include "game/GameManager.h"
#include "game/Game_Panels.h"
#include "game/Game_Script.h"
#include "game/GameplayPrefab.h"
#include "game/LevelResult.h"
#include "game/Levels_Handler.h"
#include "game/Objective_Handler.h"
#include "game/TimeController.h"
#include "gameplay/CamLook.h"
#include "mediation/AdCallingHelper.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/kits/FirstPersonRig.h"
#include "platform/kits/HeadsUpDisplay.h"
#include "platform/kits/PlayerManager.h"
#include "platform/kits/SniperGun.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/SceneTables.h"
#include "platform/ui/SceneWidgets.h"
#include "platform/ui/Text.h"
#include "promo/NativePanels.h"
#include "promo/PromoWidgets.h"
#include "scenes/Icons.h"
#include "scenes/LevelContent.h"
#include "scenes/MissionContent.h"
#include "scenes/SoundButton.h"
#include "scenes/Sounds.h"
#include "scenes/TouchControls.h"

namespace scenes {

using qel::Anchor;
using qel::Color;
using qel::BannerRow;
using qel::BoxRow;
using qel::ButtonRow;
using qel::Buttons;
using qel::PanelRow;
using qel::Rect;
using qel::SceneWidgets;
using qel::TextRow;
using qel::Texts;

namespace {

// Level time limits by level index modulo 10: about three times what a steady player needs for the
// targets of the levels they apply to.
const std::vector<int> kTimeLimits{60, 60, 75, 90, 90, 90, 100, 100, 120, 120};

const qel::AudioClip* clip(const char* name) { return Sounds::clip(name); }

// clang-format off
// The heads-up display.
// The heads-up display: the objective at the top, the clock, targets, score (and, from the touch
// controls, the bullets) down the left on a dark card, each beside its icon.
const TextRow kHudTexts[] = {
    {"ObjectiveText", Anchor::Top, {440, 20, 400, 50}, "", 30},
    {"TargetsText", Anchor::TopLeft, {70, 82, 150, 44}, "0", 28},
    {"ScoreText", Anchor::TopLeft, {70, 132, 150, 44}, "", 28},
    {"TimerText", Anchor::TopLeft, {70, 24, 150, 52}, "", 34},
};
const BoxRow kHudCard{"HudCard", Anchor::TopLeft, {12, 14, 214, 216}, Color{0, 0, 0, 0.38f}};
const std::pair<Icons::Kind, Rect> kHudIcons[] = {
    {Icons::Kind::Clock, {22, 30, 40, 40}},
    {Icons::Kind::Target, {24, 87, 36, 36}},
    {Icons::Kind::Score, {24, 137, 36, 36}},
    {Icons::Kind::Bullet, {24, 187, 36, 36}},
};
// FireBtn has a null operation, so makeButtons adds no click listener to it; the button is looked
// up by name afterwards and passed to buildTouchControls. The zoom rows name member functions,
// which are called on the one gun given to makeButtons.
const ButtonRow<qel::SniperGun> kGunButtons[] = {
    // The virtual joystick's "Fire1" (the touch controls bind it): one shot while bullets are left.
    {"FireBtn", Anchor::BottomRight, {1080, 500, 160, 160}, "Fire", nullptr},
    {"ZoomInBtn", Anchor::Right, {1160, 260, 100, 80}, "+", &qel::SniperGun::ZoomIn},
    {"ZoomOutBtn", Anchor::Right, {1160, 360, 100, 80}, "-", &qel::SniperGun::ZoomOut},
};
// The look pad: dragging here turns the view.
const BoxRow kLookArea{"LookArea", Anchor::Right, {300, 100, 980, 620}, Color::clear()};

// Notices over the view, hidden until the level shows them.
const BannerRow kObjectiveBanner{"ObjectiveBanner", Anchor::Top, {340, 120, 600, 80}, Color{0, 0, 0, 0},
                                 "ObjectiveBannerText", "Next objective", 30};
const BannerRow kHighlight{"HighlightBox", Anchor::Top, {390, 220, 500, 60}, Color{0, 0, 0, 0.6f},
                           "HighlightText", "", 24};
// The time's-up notice keeps to the failure panel it opens with (its card, buttons and native ad lie
// about the middle), so its own native ad below it stays below the panel's buttons on tall screens.
const BannerRow kTimeUp{"TimeUpBox", Anchor::Center, {390, 0, 500, 46}, Color{0.75f, 0.05f, 0.05f, 0.92f},
                        "TimeUpText", "", 28};
const BannerRow kIntroBanner{"IntroBanner", Anchor::Bottom, {340, 560, 600, 70}, Color{0, 0, 0, 0.5f},
                             "IntroBannerText", "Get ready", 28};

// The screen's own buttons; Play is hidden until the level's intro shows it.
const ButtonRow<Game_Script> kScreenButtons[] = {
    {"PauseBtn", Anchor::TopRight, {1160, 20, 100, 80}, "II", &Game_Script::OnTapPause},
    {"PlayButton", Anchor::Center, {540, 310, 200, 100}, "Play", &Game_Script::StartGame},
};
// The closing true makes this banner start visible, unlike the four above, whose active flag keeps
// its default of false.
const BannerRow kAttempts{"AttemptImage", Anchor::Top, {490, 200, 300, 60}, Color{0, 0, 0, 0.5f},
                          "AttemptText", "Attempt 1", 26, true};

// The panels, hidden until the flow opens them, and what their buttons do.
const PanelRow kPausedPanel{"PausedPanel", Color{0, 0, 0, 0.7f}, false,
                            {"PausedTitle", Anchor::Top, {440, 150, 400, 60}, "Paused", 40}};
const ButtonRow<Game_Script> kPausedButtons[] = {
    {"ResumeBtn", Anchor::Center, {540, 260, 200, 80}, "Resume", &Game_Script::OnTapResume},
    {"PauseRestartBtn", Anchor::Center, {540, 360, 200, 80}, "Restart", &Game_Script::OnTapRestart},
    {"PauseMainBtn", Anchor::Center, {540, 460, 200, 80}, "Menu", &Game_Script::OnTapMain},
};
// The result panels: the title over a card with the run's stars and figures, the buttons under it, the
// panel's native ad slot on the left and its GIF slot on the right.
const PanelRow kSuccessPanel{"SuccessPanel", Color{0, 0.12f, 0.04f, 0.82f}, false,
                             {"SuccessTitle", Anchor::Top, {390, 50, 500, 60}, "Level Complete", 42}};
const ButtonRow<Game_Script> kSuccessButtons[] = {
    {"NextBtn", Anchor::Center, {470, 470, 140, 80}, "Next", &Game_Script::OnTapNext},
    {"SuccessRestartBtn", Anchor::Center, {620, 470, 140, 80}, "Restart", &Game_Script::OnTapRestart},
    {"SuccessMainBtn", Anchor::Center, {770, 470, 140, 80}, "Menu", &Game_Script::OnTapMain},
};
const PanelRow kRateusPanel{"RateusPanel", Color{0, 0, 0.2f, 0.8f}, false,
                            {"RateusTitle", Anchor::Top, {340, 180, 600, 60}, "Enjoying the game? Rate us!", 34}};
const ButtonRow<Game_Panels> kRateusButtons[] = {
    {"RateNowBtn", Anchor::Center, {420, 340, 200, 80}, "Rate Now", &Game_Panels::Rateus_btn},
    {"LaterBtn", Anchor::Center, {660, 340, 200, 80}, "Later", &Game_Panels::Later_btn},
};
const PanelRow kFailedPanel{"FailedPanel", Color{0.16f, 0.02f, 0.02f, 0.82f}, false,
                            {"FailedTitle", Anchor::Top, {390, 50, 500, 60}, "Level Failed", 42}};
const ButtonRow<Game_Script> kFailedButtons[] = {
    {"FailRestartBtn", Anchor::Center, {520, 470, 160, 80}, "Restart", &Game_Script::OnTapRestart},
    {"FailMainBtn", Anchor::Center, {700, 470, 160, 80}, "Menu", &Game_Script::OnTapMain},
};
// The card: stars over four rows of an icon, a label and a figure.
const BoxRow kResultCard{"ResultCard", Anchor::Center, {470, 120, 440, 330}, Color{0, 0, 0, 0.35f}};
const Rect kResultStars[3] = {{506, 132, 96, 96}, {642, 122, 96, 96}, {778, 132, 96, 96}};
struct StatRow {
    const char* name;
    const char* label;
    Icons::Kind icon;
};
const StatRow kResultStats[] = {
    {"Score", "Score", Icons::Kind::Score},
    {"TimeLeft", "Time left", Icons::Kind::Clock},
    {"BulletsLeft", "Bullets left", Icons::Kind::Bullet},
    {"CoinsEarned", "Coins", Icons::Kind::Coin},
};
const PanelRow kCommercialPanel{"CommercialPanel", Color{0, 0, 0, 0.85f}, false,
                                {"CommercialTitle", Anchor::Center, {390, 280, 500, 60}, "Commercial Break", 36}};
const ButtonRow<Game_Script> kCommercialButtons[] = {
    {"CloseCAddBtn", Anchor::TopRight, {1180, 20, 80, 80}, "X", &Game_Script::closeCAdds},
};
// Cross-promotion on the panels, right of their buttons (the native panels are on the left): a GIF slot
// (falling back to a strip) on the results, a strip on pause.
const GifSlotRow kSuccessGif{"SuccessGif", Anchor::Right, {950, 170, 300, 300},
                             {"SuccessGifStrip", Anchor::Right, {1036, 256, 128, 128}}};
const GifSlotRow kFailedGif{"FailedGif", Anchor::Right, {950, 170, 300, 300},
                            {"FailedGifStrip", Anchor::Right, {1036, 256, 128, 128}}};
// The strip ends exactly at the right edge, 1152 + 128 = 1280. Its next icon is placed one strip
// width further right, so it begins just outside the reference layout.
const IconStripRow kPausedIconStrip{"PausedIconStrip", Anchor::Right, {1152, 296, 128, 128}};
// No title is given, so title.name stays null and makePanel creates no text; the active flag keeps
// its default and the prompt starts hidden.
const PanelRow kRatePrompt{"RatePrompt", Color{0, 0, 0.2f, 0.8f}};
const ButtonRow<Game_Script> kRatePromptButtons[] = {
    {"RatePromptNowBtn", Anchor::Center, {420, 340, 200, 80}, "Rate", &Game_Script::OnRated},
    {"RatePromptLaterBtn", Anchor::Center, {660, 340, 200, 80}, "Later", &Game_Script::OnLater},
};

// The native ad panel of each panel, beside its buttons; the time's-up one below the time's-up notice.
using NT = NativeAdTest::NativeAdtype;
using NP = NativeAdTest::Adplacementtype;
const NativePanelRow kPauseNative{"FBNativePause", Anchor::Left, {40, 160, 440, 400}, "Panal", NT::Pause, NP::Pause};
const NativePanelRow kSuccessNative{"FBNativeSuccess", Anchor::Left, {30, 130, 420, 380}, "Panal", NT::Success,
                                    NP::Success};
const NativePanelRow kFailNative{"FBNativeFail", Anchor::Left, {30, 130, 420, 380}, "Panal", NT::Fail, NP::Fail};
const NativePanelRow kCommercialNative{"FBNativeCommercial", Anchor::Bottom, {340, 380, 600, 300}, "Panal", NT::Panel,
                                       NP::CommericalBreak};
// The time's-up notice opens with the failure panel: the notice over the panel's title, its native ad in
// a slot of its own under the panel's buttons (the box's place in its notice: the notice is at 390, 0).
const NativePanelRow kTimeUpNative{"FBNativeTimeUp", Anchor::Top, {-50, 566, 600, 144}, "Panal", NT::Fail, NP::TimeUp};

// clang-format on

// The result card of a panel, filled in by its LevelResult when the panel opens.
LevelResult& makeResultCard(qel::GameObject& panel, bool won) {
    makeBox(panel, kResultCard).getComponent<qel::Image>()->raycastTarget = false;
    auto& result = panel.addComponent<LevelResult>();
    result.won = won;
    result.starOn = Icons::sprite(Icons::Kind::StarOn);
    result.starOff = Icons::sprite(Icons::Kind::StarOff);
    for (int i = 0; i < 3; ++i) {
        qel::GameObject& star = SceneWidgets::box(std::string("ResultStar") + std::to_string(i + 1), panel, Anchor::Center,
                                                  kResultStars[i], Color::white());
        auto* img = star.getComponent<qel::Image>();
        img->sprite = result.starOff;
        img->preserveAspect = true;
        img->raycastTarget = false;
        result.stars[static_cast<std::size_t>(i)] = img;
    }
    qel::Text** figures[] = {&result.score, &result.timeLeft, &result.bulletsLeft, &result.coins};
    for (int i = 0; i < 4; ++i) {
        const StatRow& row = kResultStats[i];
        const float y = 240 + static_cast<float>(i) * 50;
        qel::GameObject& icon = SceneWidgets::box(std::string(row.name) + "Icon", panel, Anchor::Center, {500, y + 6, 38, 38},
                                                  Color::white());
        icon.getComponent<qel::Image>()->sprite = Icons::sprite(row.icon);
        icon.getComponent<qel::Image>()->raycastTarget = false;
        qel::Text& label = SceneWidgets::text(std::string(row.name) + "Label", panel, Anchor::Center, {550, y, 200, 50}, row.label, 26);
        label.alignment = qel::TextAnchor::MiddleLeft;
        label.raycastTarget = false;
        qel::Text& value = SceneWidgets::text(std::string(row.name) + "Value", panel, Anchor::Center, {750, y, 130, 50}, "", 30);
        value.alignment = qel::TextAnchor::MiddleRight;
        value.raycastTarget = false;
        *figures[i] = &value;
    }
    return result;
}

}  // namespace

void buildPlayScreen() {
    AdCallingHelper::create();
    qel::engine().create("GameplayPrefab").addComponent<GameplayPrefab>();

    // The player: body turns, camera pitches and carries the level music and the gun.
    qel::GameObject& player = qel::engine().create("Player");
    // What the trigger zones and the enemies' deaths know the player by.
    player.setTag("Player");
    player.addComponent<qel::PlayerManager>();
    auto& body = player.addComponent<qel::BoxCollider>();
    body.size = {0.8f, 2, 0.8f};
    body.center = {0, 1, 0};
    auto& rig = player.addComponent<qel::FirstPersonRig>();
    qel::GameObject& cam = qel::engine().create("Main Camera", &player.transform());
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition({0, 1.6f, 0});
    rig.cameraTransform = &cam.transform();
    cam.addComponent<CamLook>();
    auto& music = cam.addComponent<qel::AudioSource>();
    music.clip = clip("LevelMusic");
    music.Play();
    qel::GameObject& gunObject = qel::engine().create("SniperGun", &cam.transform());
    auto& gun = gunObject.addComponent<qel::SniperGun>();
    gun.rig = &rig;
    gun.shotSound = clip("Shot");
    gun.emptySound = clip("EmptyGun");
    Levels_Handler::WireEmptyWeapon(gun);
    qel::GameObject& animCam = qel::engine().create("AnimCam");
    animCam.setTag("MainCamera");  // the view while it is active
    animCam.addComponent<FinalShotCamera>().startFrom = &cam.transform();
    animCam.setActive(false);

    // Heads-up canvas. Its groups draw nothing of their own, so they cover neither the view nor each
    // other's buttons.
    qel::GameObject& canvas = SceneWidgets::canvas("Canvas");
    qel::GameObject& hud = SceneWidgets::group("RccCanvas", canvas, true);
    makeBox(hud, kHudCard).getComponent<qel::Image>()->raycastTarget = false;
    for (const auto& [kind, rect] : kHudIcons) {
        qel::GameObject& icon = SceneWidgets::box("HudIcon", hud, Anchor::TopLeft, rect, Color::white());
        icon.getComponent<qel::Image>()->sprite = Icons::sprite(kind);
        icon.getComponent<qel::Image>()->raycastTarget = false;
    }
    const Texts hudTexts = makeTexts(hud, kHudTexts);
    for (const char* name : {"TargetsText", "ScoreText", "TimerText"}) {
        hudTexts[name].alignment = qel::TextAnchor::MiddleLeft;
        hudTexts[name].raycastTarget = false;
    }
    qel::GameObject& controls = SceneWidgets::group("GameControls", hud, true);
    const Buttons gunButtons = makeButtons<qel::SniperGun>(controls, gun, kGunButtons);
    qel::GameObject& mobile = SceneWidgets::group("MobileControls", hud, true);
    // Drawn clear and passing clicks through to the buttons over it.
    makeBox(mobile, kLookArea).getComponent<qel::Image>()->raycastTarget = false;
    buildTouchControls(mobile, rig, gun, gunButtons["FireBtn"]);
    auto& hudKit = hud.addComponent<qel::HeadsUpDisplay>();

    qel::GameObject& banner = makeBanner(canvas, kObjectiveBanner);
    qel::Text* highlightText = nullptr;
    makeBanner(canvas, kHighlight, &highlightText);
    qel::Text* timeUpText = nullptr;
    qel::GameObject& timeUp = makeBanner(canvas, kTimeUp, &timeUpText);
    // Over the failure panel it opens with, whichever opened last.
    timeUp.addComponent<qel::Modal>().layer = 1;
    makeNativePanel(timeUp, kTimeUpNative);
    qel::GameObject& introText = makeBanner(canvas, kIntroBanner);

    // Level, objectives, countdown, score.
    LevelSlots slots = LevelContent::build(&cam.transform(), {&introText});
    qel::GameObject& manager = qel::engine().create("GameManager");
    auto& game = manager.addComponent<GameManager>();
    game.hud = &hudKit;
    game.scoreText = &hudTexts["ScoreText"];
    qel::GameObject& levelsObject = qel::engine().create("LevelsHandler");
    levelsObject.addComponent<qel::AudioSource>();
    auto& levels = levelsObject.addComponent<Levels_Handler>();
    levels.game = &game;
    levels.skybox = slots.skies;
    levels.ActiveLevels = slots.levels;
    levels.Environments = slots.environments;
    levels.textStatment = &hudTexts["ObjectiveText"];
    levels.textScore = &hudTexts["ScoreText"];
    levels.texttarget = &hudTexts["TargetsText"];
    levels.clip = clip("TargetBreak");
    auto& objectives = qel::engine().create("ObjectiveHandler").addComponent<Objective_Handler>();
    objectives.AllObjectives = slots.objectives;
    objectives.toFade = banner.getComponent<qel::Image>();
    objectives.lastcheckpointtext = highlightText;
    objectives.MainCam = &cam;
    objectives.AnimCam = &animCam;
    auto& timer = qel::engine().create("TimeController").addComponent<TimeController>();
    timer.timecounterText = &hudTexts["TimerText"];
    timer.TimeUptext = timeUpText;
    timer.timeToCompleteLevels = kTimeLimits;
    timer.tickSound = clip("Tick");

    // Play-screen flow and panels.
    qel::GameObject& flow = qel::engine().create("GameFlow");
    flow.addComponent<qel::AudioSource>();
    auto& panels = flow.addComponent<Game_Panels>();
    auto& script = flow.addComponent<Game_Script>();
    hudKit.onDeath = [&panels] { panels.Dia_Failed(); };

    const Buttons screenButtons = makeButtons<Game_Script>(canvas, script, kScreenButtons);
    qel::Button& pause = screenButtons["PauseBtn"];
    // The P key stands for the pause button, so it pauses only while that button can be pressed: not again
    // on the pause panel, not over a result panel.
    hudKit.onPauseKey = [&script, &pause] {
        if (pause.isPressable()) script.OnTapPause();
    };
    // Play starts the run and takes the intro away with it: the attempts banner and the button itself.
    qel::Button& play = screenButtons["PlayButton"];
    play.onClick.add([&script] { script.HideAttempts(); });
    play.onClick.add([&play] { play.gameObject().setActive(false); });
    play.gameObject().setActive(false);
    qel::Text* attemptText = nullptr;
    qel::GameObject& attempts = makeBanner(canvas, kAttempts, &attemptText);
    attempts.addComponent<AttemptCounter>().text = attemptText;

    qel::GameObject& paused = makePanel(canvas, kPausedPanel);
    SceneWidgets::setBack(paused, makeButtons<Game_Script>(paused, script, kPausedButtons)["ResumeBtn"]);
    makeNativePanel(paused, kPauseNative);
    soundButton("PauseSoundBtn", paused, Anchor::Center, {540, 560, 200, 80});
    makeIconStrip(paused, kPausedIconStrip);
    qel::GameObject& success = makePanel(canvas, kSuccessPanel);
    makeResultCard(success, true);
    qel::Button& next = makeButtons<Game_Script>(success, script, kSuccessButtons)["NextBtn"];
    makeNativePanel(success, kSuccessNative);
    makeGifSlot(success, kSuccessGif);
    qel::GameObject& rate = makePanel(canvas, kRateusPanel);
    SceneWidgets::setBack(rate, makeButtons<Game_Panels>(rate, panels, kRateusButtons)["LaterBtn"]);
    qel::GameObject& failed = makePanel(canvas, kFailedPanel);
    makeResultCard(failed, false);
    makeButtons<Game_Script>(failed, script, kFailedButtons);
    makeNativePanel(failed, kFailNative);
    makeGifSlot(failed, kFailedGif);
    qel::GameObject& commercial = makePanel(canvas, kCommercialPanel);
    SceneWidgets::setBack(commercial, makeButtons<Game_Script>(commercial, script, kCommercialButtons)["CloseCAddBtn"]);
    makeNativePanel(commercial, kCommercialNative);
    qel::GameObject& ratePrompt = makePanel(canvas, kRatePrompt);
    SceneWidgets::setBack(ratePrompt, makeButtons<Game_Script>(ratePrompt, script, kRatePromptButtons)["RatePromptLaterBtn"]);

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
    panels.buttonSound = SceneWidgets::clickSound();
    panels.RccCanvas = &hud;
    script.PlayButton = &play.gameObject();
    script.AttemptImage = &attempts;
    script.CAdd = &commercial;
    script.buttonSound = SceneWidgets::clickSound();
    script.obj1 = &player;
    script.ContinueBtn = &next.gameObject();
}

// The play screen goes first, so its player, canvas and controllers exist by the time the mission
// content is built. That call takes no arguments, so nothing is passed on from here.
void buildMissionScreen() {
    buildPlayScreen();
    buildMissionContent();
}

// Passes the builder functions themselves, so registering creates no objects. Scenes 8 and 9 share
// one builder, and a change to buildMissionScreen affects both.
void registerPlayScreens(qel::SceneManager& manager) {
    manager.registerScene(kGameScene, "Game_Scene", buildPlayScreen);
    manager.registerScene(kGamePlayScene, "GamePlay", buildMissionScreen);
    manager.registerScene(kGame_PlayScene, "Game_Play", buildMissionScreen);
}

}  // namespace scenes
