/*
 * Builds the three menu screens out of constant tables. A table row gives a widget's name, anchor,
 * rectangle on a 1280 by 720 layout, caption and handler, and the build functions turn rows into
 * scene objects, then hand pointers to those objects to the screen's scripts. A script has to
 * exist before its buttons, because makeButtons binds the row's member function to that instance.
 * Buttons are found again by row name, so a renamed row needs the same change at its lookup. Later
 * children of the canvas lie over earlier ones, which fixes the order of the calls.
 */
#include "scenes/MenuScenes.h"

#include <string>

#include "game/CoinCounter.h"
#include "game/DailyRewardScript.h"
#include "game/LevelPlayerPrefab.h"
#include "game/LevelResult.h"
#include "game/LoadingCaption.h"
#include "game/LevelSel_script.h"
#include "game/MainMenuPrefab.h"
#include "game/Main_Script.h"
#include "game/MissionSelection.h"
#include "game/RateMe.h"
#include "game/WatchVideoCaller.h"
#include "game/WelcomeReward.h"
#include "gameplay/FPSReader.h"
#include "gameplay/Rotators.h"
#include "gameplay/fpsDisplay.h"
#include "gameplay/weapontoggler.h"
#include "mediation/AdCallingHelper.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/kits/DailyRewardPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SceneTables.h"
#include "platform/ui/SceneWidgets.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "promo/NativePanels.h"
#include "promo/PromoWidgets.h"
#include "scenes/Icons.h"
#include "scenes/SoundButton.h"
#include "scenes/Sounds.h"
#include "sdk/PanelEvents.h"
#include "startup/MainMenuPanels.h"

namespace scenes {

using qel::Anchor;
using qel::Color;
using qel::BoxRow;
using qel::ButtonRow;
using qel::Buttons;
using qel::PanelRow;
using qel::SceneWidgets;
using qel::TextRow;

namespace {

// clang-format off
const ButtonRow<Main_Script> kMainMenuButtons[] = {
    {"PlayBtn", Anchor::Center, {520, 260, 240, 90}, "Play", &Main_Script::Play},
    {"FeedbackBtn", Anchor::Center, {520, 370, 240, 90}, "Rate Us", &Main_Script::FeedBack},
    {"MoreAppsBtn", Anchor::BottomLeft, {20, 620, 200, 80}, "More Apps", &Main_Script::moreapps},
    {"ExitBtn", Anchor::Center, {520, 480, 240, 90}, "Exit", &Main_Script::Exit},
};
const PanelRow kExitDialog{"ExitDialog", Color{0, 0, 0, 0.8f}, false,
                           {"ExitQuestion", Anchor::Center, {340, 240, 600, 80}, "Do you want to exit?", 36}};
// Handled by the same Main_Script as the menu's own buttons. The name "NoBtn" is looked up in
// buildMainMenu to serve as the dialog's back action.
const ButtonRow<Main_Script> kExitDialogButtons[] = {
    {"YesBtn", Anchor::Center, {400, 380, 200, 80}, "Yes", &Main_Script::ButtonYes},
    {"NoBtn", Anchor::Center, {680, 380, 200, 80}, "No", &Main_Script::ButtonNo},
};

// Cross-promotion: a GIF slot (falling back to a strip) and a switching icon strip.
const GifSlotRow kMenuGifSlot{"MenuGif", Anchor::Left, {40, 220, 300, 300},
                              {"MenuGifStrip", Anchor::Left, {126, 306, 128, 128}}};
// Flush with the right edge: the next icon waits just off screen and slides in.
const IconStripRow kMenuIconStrip{"MiniAdIcon", Anchor::Right, {1152, 296, 128, 128}};

// The prompts over the menu: welcome, rate, the daily reward (its button and the kit's panel), and the
// watch-video button with the coins it earns.
// Under the exit button, clear of the consent and privacy buttons at the top right.
const TextRow kCoinsText{"CoinsText", Anchor::Bottom, {440, 578, 400, 36}, "", 28};
const ButtonRow<WatchVideoCaller> kWatchVideoButton[] = {
    {"WatchVideoBtn", Anchor::BottomRight, {1040, 620, 220, 80}, "Watch Video", &WatchVideoCaller::showvideo},
};
// Opens the daily reward. The button is switched off as soon as it is made, and WelcomeReward
// holds the pointer to it.
const ButtonRow<DailyRewardScript> kDailyRewardButton[] = {
    {"DailyRewardBtn", Anchor::BottomLeft, {240, 620, 220, 80}, "Daily Reward",
     &DailyRewardScript::OnDailyRewardButtonClicked},
};
const PanelRow kWelcomePanel{"WelcomePanel", Color{0, 0.15f, 0.1f, 0.9f}, false,
                             {"WelcomeTitle", Anchor::Center, {290, 220, 700, 80}, "Welcome to Sniper Range!", 40}};
// GetReward takes an amount, so the claim row wraps it in a lambda instead of naming the member
// function. Closing the panel is no part of these rows: closesItsPanel adds it to both buttons
// afterwards.
const ButtonRow<WelcomeReward> kWelcomeButtons[] = {
    {"ClaimWelcomeBtn", Anchor::Center, {540, 380, 200, 80}, "Claim", [](WelcomeReward& w) { w.GetReward(WelcomeReward::kWelcomeCoins); }},
    // Dismissed unanswered: the prompt counts as seen all the same, and nothing follows it.
    {"CloseWelcomeBtn", Anchor::TopRight, {1180, 20, 80, 80}, "X", nullptr},
};
const PanelRow kRatePanel{"RatePanel", Color{0, 0, 0.2f, 0.9f}, false,
                          {"RateTitle", Anchor::Center, {290, 220, 700, 80}, "Enjoying the game? Rate us!", 36}};
// The X row has no handler of its own. Without the listener from closesItsPanel it would do
// nothing when pressed.
const ButtonRow<RateMe> kRateButtons[] = {
    {"RateMeNowBtn", Anchor::Center, {420, 380, 200, 80}, "Rate Now", &RateMe::RateNow},
    {"RateMeLaterBtn", Anchor::Center, {660, 380, 200, 80}, "Later", &RateMe::RateLater},
    {"CloseRateBtn", Anchor::TopRight, {1180, 20, 80, 80}, "X", nullptr},
};
const PanelRow kDailyRewardPanel{"DailyRewardPanel", Color{0.2f, 0.12f, 0, 0.9f}, false,
                                 {"DailyRewardTitle", Anchor::Center, {390, 180, 500, 70}, "Daily Reward", 40}};
const TextRow kDailyRewardStatus{"DailyRewardText", Anchor::Center, {340, 280, 600, 60}, "", 30};
// Claim leaves the panel open, so the status text stays in view; closing is a separate step. The
// close row can use p.gameObject() because the kit component sits on the panel object itself.
const ButtonRow<qel::DailyRewardPanel> kDailyRewardPanelButtons[] = {
    {"ClaimDailyBtn", Anchor::Center, {420, 400, 200, 80}, "Claim",
     [](qel::DailyRewardPanel& p) { p.Claim(); }},
    {"CloseDailyBtn", Anchor::Center, {660, 400, 200, 80}, "Close",
     [](qel::DailyRewardPanel& p) { PanelEvents::show(&p.gameObject(), false); }},
};

// The menu's emblem turning slowly behind the title, and a planet turning the other way.
const BoxRow kEmblem{"Emblem", Anchor::Top, {595, 160, 90, 90}, Color::white()};
const BoxRow kPlanet{"Planet", Anchor::TopLeft, {210, 60, 90, 90}, Color::white()};

// The weapon and scope choices of the mission screen: one icon shows, the arrows step through them.
const BoxRow kWeaponIcons[] = {
    {"Weapon1", Anchor::TopLeft, {110, 30, 160, 90}, Color{0.6f, 0.6f, 0.6f, 1}},
    {"Weapon2", Anchor::TopLeft, {110, 30, 160, 90}, Color{0.5f, 0.4f, 0.3f, 1}},
    {"Weapon3", Anchor::TopLeft, {110, 30, 160, 90}, Color{0.3f, 0.4f, 0.5f, 1}},
};
// The arrows flank the icon with 10 units to spare: the icon spans x 110 to 270, the left arrow
// ends at 100 and the right one starts at 280.
const ButtonRow<weapontoggler> kWeaponArrows[] = {
    {"WeaponPrevBtn", Anchor::TopLeft, {30, 45, 70, 60}, "<", &weapontoggler::arrowbackward},
    {"WeaponNextBtn", Anchor::TopLeft, {280, 45, 70, 60}, ">", &weapontoggler::arrowforward},
};
// The four icons share one rectangle, since one shows at a time. They span x 1010 to 1170, between
// arrows ending at 1000 and starting at 1180.
const BoxRow kScopeIcons[] = {
    {"Scope1", Anchor::TopRight, {1010, 30, 160, 90}, Color{0.2f, 0.6f, 0.3f, 1}},
    {"Scope2", Anchor::TopRight, {1010, 30, 160, 90}, Color{0.6f, 0.2f, 0.3f, 1}},
    {"Scope3", Anchor::TopRight, {1010, 30, 160, 90}, Color{0.2f, 0.3f, 0.6f, 1}},
    {"Scope4", Anchor::TopRight, {1010, 30, 160, 90}, Color{0.6f, 0.6f, 0.2f, 1}},
};
const ButtonRow<weapontoggler1> kScopeArrows[] = {
    {"ScopePrevBtn", Anchor::TopRight, {930, 45, 70, 60}, "<", &weapontoggler1::arrowbackward},
    {"ScopeNextBtn", Anchor::TopRight, {1180, 45, 70, 60}, ">", &weapontoggler1::arrowforward},
};

// Makes a carousel script, its icons and its arrows from two tables. The array sizes are deduced,
// so adding a row needs no count changed here, but Carousel's icons must accept the indices 0 to
// N-1: three for the weapons, four for the scopes.
template <class Carousel, std::size_t N, std::size_t A>
void buildCarousel(qel::GameObject& canvas, const char* name, const BoxRow (&icons)[N], const ButtonRow<Carousel> (&arrows)[A]) {
    // The script lives on an object of its own outside the canvas, while the icons and arrows are
    // children of the canvas.
    auto& carousel = qel::engine().create(name).addComponent<Carousel>();
    for (std::size_t k = 0; k < N; ++k) carousel.icons[k] = &makeBox(canvas, icons[k]);
    makeButtons<Carousel>(canvas, carousel, arrows);
}

// A clear box that carries the back button. LevelSel_script receives the box and the button
// separately, as back and button_back.
const BoxRow kLevelBack{"Back", Anchor::BottomLeft, {20, 620, 180, 80}, Color::clear()};
// Stretched over its parent box, whose 180 by 80 size is repeated here, so the two sizes have to
// change together.
const ButtonRow<LevelSel_script> kLevelBackButton[] = {
    {"BackBtn", Anchor::Stretch, {0, 0, 180, 80}, "Back", &LevelSel_script::OnBtnBack},
};
// The sound button is the selection's SoundObj, hidden when the loading panel opens: the sound switch.
const ButtonRow<LevelSel_script> kLevelSoundButton[] = {
    {"SoundBtn", Anchor::BottomRight, {1150, 620, 110, 80}, "", nullptr},
};
// The mission selection comes after this screen in the build order.
const ButtonRow<LevelSel_script> kMissionsButton[] = {
    {"ToMissionsBtn", Anchor::BottomRight, {920, 620, 220, 80}, "Missions", &LevelSel_script::OnBtnMissions},
};

// Flush with the right edge, as 1152 + 128 = 1280. The level grid ends at x 1095, so the strip
// stays clear of it.
const IconStripRow kLevelIconStrip{"MiniAdIcon", Anchor::TopRight, {1152, 110, 128, 128}};

// Both buttons are looked up by name after they are made, and their objects go to the script as
// missions and freebattle.
const ButtonRow<MissionSelection> kMissionModeButtons[] = {
    {"MissionsBtn", Anchor::Center, {390, 300, 220, 100}, "Missions", &MissionSelection::Missions},
    {"FreeBattleBtn", Anchor::Center, {670, 300, 220, 100}, "Free Battle", &MissionSelection::FreeBattle},
};
const ButtonRow<MissionSelection> kMissionBackButton[] = {
    {"MissionBackBtn", Anchor::BottomLeft, {20, 640, 160, 70}, "Back", &MissionSelection::OnBtnBack},
};

// Native ad panels: the exit dialog's, the loading screens' and a full-screen panel that no step of the
// menus opens.
using NT = NativeAdTest::NativeAdtype;
using NP = NativeAdTest::Adplacementtype;
// Ends at y 230 (20 + 210), just above the exit question at 240. It is made as a child of the
// dialog and so shows and hides with it.
const NativePanelRow kExitNative{"FBNativeExit", Anchor::Top, {340, 20, 600, 210}, "Panal", NT::Exit, NP::Exit};
// A child of the canvas, not of a panel that would hide it, so it sets the last flag itself; the
// other rows leave that flag at its default.
const NativePanelRow kFullScreenNative{"FBNativeFullScreen", Anchor::Stretch, {0, 0, 1280, 720}, "Panal",
                                       NT::FullScreen, NP::FullScreen, false};
// Ends at y 240 (20 + 220), above the tallest loading circle, which starts at 260.
const NativePanelRow kLevelLoadingNative{"FBNativeLoading", Anchor::Top, {340, 20, 600, 220}, "Loading",
                                         NT::Levelloading, NP::LoadingLeft};
// Can be taller than the level screen's panel because there are no circles here: it ends at y 280
// and the loading label starts at 320.
const NativePanelRow kMissionLoadingNative{"FBNativeMissionLoading", Anchor::Top, {340, 20, 600, 260}, "Loading",
                                           NT::Levelloading, NP::LoadingRight};

// clang-format on

// Answering a prompt closes it; what the answer leads to opens above the menu.
void closesItsPanel(const Buttons& buttons, const char* name, qel::GameObject& panel) {
    // Adds a second listener beside the row's own handler. The capture refers to the panel object,
    // not to this function's parameter, so it holds after the return for as long as the panel
    // exists; the button is a child of that panel.
    buttons[name].onClick.add([&panel] { PanelEvents::show(&panel, false); });
}

// Makes the prompt scripts first, then the widgets that call them, and last gives the scripts
// their pointers to the finished panels. Nothing here opens a prompt: WelcomeReward receives the
// panels and the daily button and takes it from there.
void buildMainMenuPrompts(qel::GameObject& canvas) {
    // The monitor stays for the process from the first visit on; the readout belongs to this screen.
    qel::engine().create("FPSReader").addComponent<FPSReader>();
    qel::engine().create("FPSDisplay").addComponent<fpsDisplay>();

    // One object holds the five scripts, so they live and go together with the screen.
    qel::GameObject& prompts = qel::engine().create("Prompts");
    auto& welcome = prompts.addComponent<WelcomeReward>();
    auto& rate = prompts.addComponent<RateMe>();
    auto& daily = prompts.addComponent<DailyRewardScript>();
    auto& video = prompts.addComponent<WatchVideoCaller>();
    auto& coins = prompts.addComponent<CoinCounter>();
    // One text is shared by three scripts: the counter, the video reward and the welcome reward
    // point at the same label.
    coins.text = &makeText(canvas, kCoinsText);
    // The label is for reading, so it takes no clicks from whatever lies behind it.
    coins.text->raycastTarget = false;
    video.cointext = coins.text;
    welcome.cointext = coins.text;
    makeButtons<WatchVideoCaller>(canvas, video, kWatchVideoButton);
    // The table returned by makeButtons is a temporary, but the reference taken here is to the
    // button's scene object, which outlives it.
    qel::GameObject& dailyButton =
        makeButtons<DailyRewardScript>(canvas, daily, kDailyRewardButton)["DailyRewardBtn"].gameObject();
    dailyButton.setActive(false);

    qel::GameObject& welcomePanel = makePanel(canvas, kWelcomePanel);
    const Buttons welcomeButtons = makeButtons<WelcomeReward>(welcomePanel, welcome, kWelcomeButtons);
    closesItsPanel(welcomeButtons, "ClaimWelcomeBtn", welcomePanel);
    closesItsPanel(welcomeButtons, "CloseWelcomeBtn", welcomePanel);
    // Back takes the same path as the X, so leaving this way closes the panel without a claim.
    SceneWidgets::setBack(welcomePanel, welcomeButtons["CloseWelcomeBtn"]);
    qel::GameObject& ratePanel = makePanel(canvas, kRatePanel);
    const Buttons rateButtons = makeButtons<RateMe>(ratePanel, rate, kRateButtons);
    closesItsPanel(rateButtons, "RateMeNowBtn", ratePanel);
    closesItsPanel(rateButtons, "RateMeLaterBtn", ratePanel);
    closesItsPanel(rateButtons, "CloseRateBtn", ratePanel);
    SceneWidgets::setBack(ratePanel, rateButtons["CloseRateBtn"]);
    qel::GameObject& dailyPanel = makePanel(canvas, kDailyRewardPanel);
    // The kit must be on the panel object, because its close row hides whatever object the kit
    // belongs to.
    auto& kit = dailyPanel.addComponent<qel::DailyRewardPanel>();
    kit.status = &makeText(dailyPanel, kDailyRewardStatus);
    // The kit reports just an amount; this callback turns it into coins. It captures nothing, so
    // it depends on no object of this screen.
    kit.onGranted = [](int amount) { CoinCounter::AddDailyBonus(amount); };
    const Buttons dailyButtons = makeButtons<qel::DailyRewardPanel>(dailyPanel, kit, kDailyRewardPanelButtons);
    // Set after the buttons are made, since making them already needs the kit.
    kit.claim = &dailyButtons["ClaimDailyBtn"];
    SceneWidgets::setBack(dailyPanel, dailyButtons["CloseDailyBtn"]);

    // The last step, once the panels exist. WelcomeReward gets the daily panel as an object, while
    // DailyRewardScript gets the kit component on it.
    welcome.Welcome = &welcomePanel;
    welcome.Rate = &ratePanel;
    welcome.DailyRewardButton = &dailyButton;
    welcome.DailyRewardPanel = &dailyPanel;
    daily.DailyReward = &kit;
}

}  // namespace

// Lays the main menu out from back to front: background, title and buttons, then the exit dialog,
// and the prompts at the end so that their panels open above the rest.
void buildMainMenu() {
    AdCallingHelper::create();
    qel::engine().create("MainMenuPrefab").addComponent<MainMenuPrefab>();
    qel::GameObject& canvas = SceneWidgets::canvas("Canvas");
    SceneWidgets::panel("Background", canvas, true, Color{0.1f, 0.15f, 0.2f, 1});
    SceneWidgets::text("Title", canvas, Anchor::Top, {340, 60, 600, 100}, "Sniper Range", 56);
    qel::GameObject& menu = qel::engine().create("MainMenu");
    // The menu's quiet loop plays while the menu is open.
    auto& loop = menu.addComponent<qel::AudioSource>();
    loop.clip = Sounds::clip("MenuLoop");
    loop.volume = 0.6f;
    loop.Play();
    soundButton("MenuSoundBtn", canvas, Anchor::TopLeft, {20, 20, 110, 70});
    auto& main = menu.addComponent<Main_Script>();
    main.buttonSound = SceneWidgets::clickSound();
    // Kept in a variable because three of the four buttons are handed to the script further down.
    const Buttons buttons = makeButtons<Main_Script>(canvas, main, kMainMenuButtons);
    // Under the exit dialog and the full-screen native panel, which cover them when shown.
    buildMainMenuPanels(canvas);
    qel::GameObject& dialog = makePanel(canvas, kExitDialog);
    // Back on the open dialog counts as the answer No and keeps the player in the menu.
    SceneWidgets::setBack(dialog, makeButtons<Main_Script>(dialog, main, kExitDialogButtons)["NoBtn"]);
    makeNativePanel(dialog, kExitNative);
    makeNativePanel(canvas, kFullScreenNative);
    main.dialogexit = &dialog;
    main.play = &buttons["PlayBtn"].gameObject();
    main.feedback = &buttons["FeedbackBtn"].gameObject();
    main.exitbt = &buttons["ExitBtn"].gameObject();
    makeGifSlot(canvas, kMenuGifSlot);
    makeIconStrip(canvas, kMenuIconStrip);
    qel::GameObject& emblem = makeBox(canvas, kEmblem);
    qel::GameObject& planet = makeBox(canvas, kPlanet);
    // Decorations take no clicks, so they cannot block a button they overlap.
    for (qel::GameObject* o : {&emblem, &planet}) o->getComponent<qel::Image>()->raycastTarget = false;
    emblem.getComponent<qel::Image>()->sprite = Icons::sprite(Icons::Kind::Emblem);
    planet.getComponent<qel::Image>()->sprite = Icons::sprite(Icons::Kind::Planet);
    emblem.addComponent<imagerotate>().speed = 30;
    // The opposite sign to the emblem's speed makes the planet turn the other way, and the smaller
    // value makes it slower.
    planet.addComponent<planetrotate>().speed = -12;
    buildMainMenuPrompts(canvas);
}

// Builds the grid of levels, the navigation buttons and the loading panel, then gives
// LevelSel_script its pointers to them. The loading panel is made after the grid and the buttons
// so that it covers them when it opens.
void buildLevelSelection() {
    AdCallingHelper::create();
    qel::engine().create("LevelPlayerPrefab").addComponent<LevelPlayerPrefab>();
    qel::GameObject& canvas = SceneWidgets::canvas("Canvas");
    SceneWidgets::panel("Background", canvas, true, Color{0.12f, 0.12f, 0.18f, 1});
    SceneWidgets::text("Title", canvas, Anchor::Top, {440, 20, 400, 70}, "Select Level", 44);
    qel::GameObject& selection = qel::engine().create("LevelSelection");
    selection.addComponent<qel::AudioSource>();
    auto& sel = selection.addComponent<LevelSel_script>();
    sel.buttonSound = SceneWidgets::clickSound();

    // 24 buttons in 4 rows of 6; each is locked (not interactable, darkened, a padlock at its corner beside
    // the number) until unlocked, and shows the best stars won on it.
    for (int n = 1; n <= 24; ++n) {
        // Level 8 has row 1 and column 1, so its button stands at x 190 + 155 = 345 and y 110 +
        // 130 = 240. Level 24 has row 3 and column 5, at 965 and 500; its bottom edge, 610, clears
        // the button row at 620.
        const int row = (n - 1) / 6, col = (n - 1) % 6;
        const std::string text = std::to_string(n);
        // The handler copies text and n, which end with this pass of the loop, and refers to sel,
        // a component that stays with the screen.
        qel::Button& b = SceneWidgets::button(
            "Level" + text, canvas, Anchor::Center,
            {190.0f + static_cast<float>(col) * 155.0f, 110.0f + static_cast<float>(row) * 130.0f, 130, 110},
            text, [&sel, text, n] {
                sel.ChangeScene(text);
                // The label counts from 1 and the global index from 0: the button "8" passes 7.
                sel.setGlobalIndex(n - 1);
            });
        // Locked at first. Which levels open is left to LevelSel_script, which reaches the buttons
        // through levelsContent.
        b.interactable = false;
        // The number above the stars.
        b.gameObject().transform().children()[0]->gameObject().getComponent<qel::RectLayout>()->place(Anchor::Stretch, {0, 4, 130, 70});
        // Relies on the caption being the first child that SceneWidgets::button makes. The lock
        // and the stars come later and so do not shift it.
        b.gameObject().transform().children()[0]->gameObject().getComponent<qel::Text>()->fontSize = 34;
        // Covers the whole button. The padlock is a child of this shade, so hiding the shade takes
        // both away.
        qel::GameObject& lock = SceneWidgets::box("Lock", b.gameObject(), Anchor::Stretch, {0, 0, 130, 110}, Color{0, 0, 0, 0.6f});
        qel::GameObject& padlock = SceneWidgets::box("LockIcon", lock, Anchor::Center, {90, 8, 34, 34}, Color::white());
        padlock.getComponent<qel::Image>()->sprite = Icons::sprite(Icons::Kind::Lock);
        // Asked by level number, from 1, not by the index from 0.
        const int stars = LevelResult::bestStars(n);
        for (int k = 0; k < 3; ++k) {
            // The stars start at x 19, 51 and 83 and the last ends at 111, which leaves 19 on both
            // sides of the 130 wide button.
            qel::GameObject& star = SceneWidgets::box("Star", b.gameObject(), Anchor::Bottom,
                                                      {19.0f + static_cast<float>(k) * 32, 74, 28, 28}, Color::white());
            // With two stars won, k = 0 and 1 are lit and k = 2 is not; with none won, the three
            // show unlit.
            star.getComponent<qel::Image>()->sprite = Icons::sprite(k < stars ? Icons::Kind::StarOn : Icons::Kind::StarOff);
        }
        // Pushed in level order, so slot n - 1 holds level n. Changing the order of the loop would
        // tie the buttons to other levels.
        sel.levelsContent.push_back(&b.gameObject());
    }

    qel::GameObject& back = makeBox(canvas, kLevelBack);
    qel::Button& backButton = makeButtons<LevelSel_script>(back, sel, kLevelBackButton)["BackBtn"];
    // soundButton builds the whole button itself, so just the name, anchor and rectangle of this
    // row are used, not its caption or handler.
    const ButtonRow<LevelSel_script>& soundRow = kLevelSoundButton[0];
    qel::GameObject& sound = soundButton(soundRow.name, canvas, soundRow.anchor, soundRow.rect).gameObject();

    makeButtons<LevelSel_script>(canvas, sel, kMissionsButton);
    makeIconStrip(canvas, kLevelIconStrip);

    qel::GameObject& loading = SceneWidgets::modalPanel("Loading", canvas, false, Color{0, 0, 0, 1});
    // A picture of the range behind the level's name and objective, the progress over it.
    qel::GameObject& picture = SceneWidgets::box("LoadingPicture", loading, Anchor::Stretch, {0, 0, 1280, 720}, Color{0.8f, 0.8f, 0.8f, 1});
    picture.getComponent<qel::Image>()->sprite = Icons::sprite(Icons::Kind::Range);
    // Darkens the picture from y 440 down to the bottom edge, where the caption, the progress bar
    // and the percentage are drawn.
    SceneWidgets::box("LoadingShade", loading, Anchor::Bottom, {0, 440, 1280, 280}, Color{0, 0, 0, 0.55f});
    qel::Text& caption = SceneWidgets::text("LoadingCaption", loading, Anchor::Bottom, {340, 450, 600, 100}, "", 44);
    loading.addComponent<LoadingCaption>().text = &caption;
    qel::GameObject& sliderObject =
        SceneWidgets::box("LoadingSlider", loading, Anchor::Bottom, {340, 560, 600, 30}, Color::gray());
    auto& slider = sliderObject.addComponent<qel::Slider>(0.0f, 1.0f, 0.0f);
    // The slider serves as a progress bar from 0 to 1, so the player must not be able to drag it.
    slider.interactable = false;
    auto& percent = SceneWidgets::text("LoadingText", loading, Anchor::Bottom, {540, 600, 200, 40}, "", 24);
    // The three circles are centred at x 640, 500 and 780, so the small ones stand 140 to either
    // side of the large one.
    qel::GameObject& c0 =
        SceneWidgets::box("LoadingCircle", loading, Anchor::Center, {590, 260, 100, 100}, Color::white());
    qel::GameObject& c1 =
        SceneWidgets::box("LoadingCircle1", loading, Anchor::Center, {470, 290, 60, 60}, Color::white());
    qel::GameObject& c2 =
        SceneWidgets::box("LoadingCircle2", loading, Anchor::Center, {750, 290, 60, 60}, Color::white());
    makeNativePanel(loading, kLevelLoadingNative);
    for (qel::GameObject* circle : {&c0, &c1, &c2}) circle->getComponent<qel::Image>()->sprite = Icons::sprite(Icons::Kind::Spinner);

    // The script works through these pointers, so a widget replaced above has to be set again
    // here.
    sel.back = &back;
    sel.button_back = &backButton.gameObject();
    sel.loading = &loading;
    sel.SoundObj = &sound;
    sel.loadingSlider = &slider;
    sel.LoadingText = &percent;
    sel.LoadingCircle = &c0.transform();
    sel.LoadingCircle1 = &c1.transform();
    sel.LoadingCircle2 = &c2.transform();
    sel.useTimeScale = false;
}

// Builds two stages on one canvas: the mode buttons, and the mission list, which starts hidden.
// MissionSelection gets pointers to both, along with the background, the weather group and the
// loading panel.
void buildMissionSelection() {
    qel::GameObject& canvas = SceneWidgets::canvas("Canvas");
    qel::GameObject& bg = SceneWidgets::panel("Background", canvas, true, Color{0.15f, 0.1f, 0.1f, 1});
    qel::GameObject& screen = qel::engine().create("MissionSelection");
    screen.addComponent<qel::AudioSource>();
    auto& ms = screen.addComponent<MissionSelection>();
    ms.buttonSound = SceneWidgets::clickSound();

    const Buttons modes = makeButtons<MissionSelection>(canvas, ms, kMissionModeButtons);
    qel::GameObject& scroll = SceneWidgets::panel("MissionScroll", canvas, false, Color::clear());
    // The buttons start at x 250, 530 and 810 and the last ends at 1030, which leaves 250 on
    // either side of the screen.
    for (int m = 1; m <= 3; ++m) {
        // The three missions open the same scene; m goes into the name, the caption and the
        // position. "GamePlay" has to match the name under which the play screen is registered.
        qel::Button& b =
            SceneWidgets::button("Mission" + std::to_string(m), scroll, Anchor::Center,
                                 {250.0f + static_cast<float>(m - 1) * 280.0f, 260, 220, 140},
                                 "Mission " + std::to_string(m), [&ms] { ms.ChangeScene("GamePlay"); });
        b.interactable = false;
        ms.levelsContent.push_back(&b.gameObject());
    }
    // A bare group with a layout and no image. It lets the script handle the three weather buttons
    // as one object.
    qel::GameObject& btns = qel::engine().create("WeatherButtons", &canvas.transform());
    btns.addComponent<qel::RectLayout>().place(Anchor::Bottom, {240, 540, 800, 80});
    const char* weathers[3] = {"Sunny", "Rain", "Snow"};
    // The position in the array is the number given to SelectWeather: 0 for Sunny, 1 for Rain, 2
    // for Snow. The buttons start at 0, 280 and 560, and the last ends at 800, the width of the
    // group.
    for (int w = 0; w < 3; ++w) {
        SceneWidgets::button(std::string(weathers[w]) + "Btn", btns, Anchor::Center,
                             {static_cast<float>(w) * 280.0f, 0, 240, 80}, weathers[w],
                             [&ms, w] { ms.SelectWeather(w); });
    }
    makeButtons<MissionSelection>(canvas, ms, kMissionBackButton);
    buildCarousel<weapontoggler>(canvas, "WeaponChoice", kWeaponIcons, kWeaponArrows);
    buildCarousel<weapontoggler1>(canvas, "ScopeChoice", kScopeIcons, kScopeArrows);
    qel::GameObject& loading = SceneWidgets::modalPanel("Loading", canvas, false, Color{0, 0, 0, 1});
    SceneWidgets::box("LoadingPicture", loading, Anchor::Stretch, {0, 0, 1280, 720}, Color{0.8f, 0.8f, 0.8f, 1})
        .getComponent<qel::Image>()
        ->sprite = Icons::sprite(Icons::Kind::Range);
    SceneWidgets::text("LoadingLabel", loading, Anchor::Center, {440, 320, 400, 80}, "Loading...", 36);
    makeNativePanel(loading, kMissionLoadingNative);

    ms.loading = &loading;
    ms.bg = &bg;
    ms.scroll = &scroll;
    ms.btns = &btns;
    ms.missions = &modes["MissionsBtn"].gameObject();
    ms.freebattle = &modes["FreeBattleBtn"].gameObject();
}

// Ties each build function to its build index and scene name. Play and Back move by build order,
// so the indices decide which screen follows which.
void registerMenuScenes(qel::SceneManager& manager) {
    manager.registerScene(kMainMenuScene, "Main_Scene", buildMainMenu);
    manager.registerScene(kLevelSelectionScene, "LevelSelection", buildLevelSelection);
    manager.registerScene(kMissionSelectionScene, "MissionSelection", buildMissionSelection);
}

}  // namespace scenes
