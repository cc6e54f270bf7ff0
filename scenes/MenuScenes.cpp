#include "scenes/MenuScenes.h"

#include <string>

#include "game/LevelSel_script.h"
#include "game/LevelPlayerPrefab.h"
#include "game/MainMenuPrefab.h"
#include "game/Main_Script.h"
#include "game/MissionSelection.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

using qel::Anchor;
using qel::Color;
using W = SceneWidgets;

void buildMainMenu() {
    W::adCallingHelper();
    qel::engine().create("MainMenuPrefab").addComponent<MainMenuPrefab>();
    qel::GameObject& canvas = W::canvas("Canvas");
    W::panel("Background", canvas, true, Color{0.1f, 0.15f, 0.2f, 1});
    W::text("Title", canvas, Anchor::Top, {340, 60, 600, 100}, "Sniper Range", 56);
    qel::GameObject& menu = qel::engine().create("MainMenu");
    menu.addComponent<qel::AudioSource>();
    auto& main = menu.addComponent<Main_Script>();
    main.buttonSound = W::clickSound();
    qel::Button& play = W::button("PlayBtn", canvas, Anchor::Center, {520, 260, 240, 90}, "Play", [&main] { main.Play(); });
    qel::Button& feedback =
        W::button("FeedbackBtn", canvas, Anchor::Center, {520, 370, 240, 90}, "Rate Us", [&main] { main.FeedBack(); });
    W::button("MoreAppsBtn", canvas, Anchor::BottomLeft, {20, 620, 200, 80}, "More Apps", [&main] { main.moreapps(); });
    qel::Button& exit = W::button("ExitBtn", canvas, Anchor::Center, {520, 480, 240, 90}, "Exit", [&main] { main.Exit(); });
    qel::GameObject& dialog = W::panel("ExitDialog", canvas, false, Color{0, 0, 0, 0.8f});
    W::text("ExitQuestion", dialog, Anchor::Center, {340, 240, 600, 80}, "Do you want to exit?", 36);
    W::button("YesBtn", dialog, Anchor::Center, {400, 380, 200, 80}, "Yes", [&main] { main.ButtonYes(); });
    W::button("NoBtn", dialog, Anchor::Center, {680, 380, 200, 80}, "No", [&main] { main.ButtonNo(); });
    main.dialogexit = &dialog;
    main.play = &play.gameObject();
    main.feedback = &feedback.gameObject();
    main.exitbt = &exit.gameObject();
}

void buildLevelSelection() {
    W::adCallingHelper();
    qel::engine().create("LevelPlayerPrefab").addComponent<LevelPlayerPrefab>();
    qel::GameObject& canvas = W::canvas("Canvas");
    W::panel("Background", canvas, true, Color{0.12f, 0.12f, 0.18f, 1});
    W::text("Title", canvas, Anchor::Top, {440, 20, 400, 70}, "Select Level", 44);
    qel::GameObject& selection = qel::engine().create("LevelSelection");
    selection.addComponent<qel::AudioSource>();
    auto& sel = selection.addComponent<LevelSel_script>();
    sel.buttonSound = W::clickSound();

    // 24 buttons in 4 rows of 6; each is locked (not interactable, lock shown) until unlocked.
    for (int n = 1; n <= 24; ++n) {
        const int row = (n - 1) / 6, col = (n - 1) % 6;
        const std::string text = std::to_string(n);
        qel::Button& b = W::button("Level" + text, canvas, Anchor::Center,
                                   {190.0f + static_cast<float>(col) * 155.0f, 110.0f + static_cast<float>(row) * 130.0f, 130, 110},
                                   text, [&sel, text, n] {
                                       sel.ChangeScene(text);
                                       sel.setGlobalIndex(n - 1);
                                   });
        b.interactable = false;
        W::box("Lock", b.gameObject(), Anchor::Stretch, {0, 0, 130, 110}, Color{0, 0, 0, 0.6f});
        sel.levelsContent.push_back(&b.gameObject());
    }

    qel::GameObject& back = W::box("Back", canvas, Anchor::BottomLeft, {20, 620, 180, 80}, Color::clear());
    qel::Button& backButton = W::button("BackBtn", back, Anchor::Stretch, {0, 0, 180, 80}, "Back", [&sel] { sel.OnBtnBack(); });
    qel::GameObject& sound = W::button("SoundBtn", canvas, Anchor::BottomRight, {1160, 620, 100, 80}, "Sound", {}).gameObject();

    qel::GameObject& loading = W::panel("Loading", canvas, false, Color{0, 0, 0, 1});
    qel::GameObject& sliderObject = W::box("LoadingSlider", loading, Anchor::Bottom, {340, 560, 600, 30}, Color::gray());
    auto& slider = sliderObject.addComponent<qel::Slider>(0.0f, 1.0f, 0.0f);
    slider.interactable = false;
    auto& percent = W::text("LoadingText", loading, Anchor::Bottom, {540, 600, 200, 40}, "", 24);
    qel::GameObject& c0 = W::box("LoadingCircle", loading, Anchor::Center, {590, 260, 100, 100}, Color::white());
    qel::GameObject& c1 = W::box("LoadingCircle1", loading, Anchor::Center, {470, 290, 60, 60}, Color::white());
    qel::GameObject& c2 = W::box("LoadingCircle2", loading, Anchor::Center, {750, 290, 60, 60}, Color::white());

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

void buildMissionSelection() {
    qel::GameObject& canvas = W::canvas("Canvas");
    qel::GameObject& bg = W::panel("Background", canvas, true, Color{0.15f, 0.1f, 0.1f, 1});
    qel::GameObject& screen = qel::engine().create("MissionSelection");
    screen.addComponent<qel::AudioSource>();
    auto& ms = screen.addComponent<MissionSelection>();
    ms.buttonSound = W::clickSound();

    qel::Button& missions = W::button("MissionsBtn", canvas, Anchor::Center, {390, 300, 220, 100}, "Missions", [&ms] { ms.Missions(); });
    qel::Button& free = W::button("FreeBattleBtn", canvas, Anchor::Center, {670, 300, 220, 100}, "Free Battle", [&ms] { ms.FreeBattle(); });
    qel::GameObject& scroll = W::panel("MissionScroll", canvas, false, Color::clear());
    for (int m = 1; m <= 3; ++m) {
        qel::Button& b = W::button("Mission" + std::to_string(m), scroll, Anchor::Center,
                                   {250.0f + static_cast<float>(m - 1) * 280.0f, 260, 220, 140}, "Mission " + std::to_string(m),
                                   [&ms] { ms.ChangeScene("GamePlay"); });
        b.interactable = false;
        ms.levelsContent.push_back(&b.gameObject());
    }
    qel::GameObject& btns = qel::engine().create("WeatherButtons", &canvas.transform());
    btns.addComponent<qel::RectLayout>().place(Anchor::Bottom, {240, 540, 800, 80});
    const char* weathers[3] = {"Sunny", "Rain", "Snow"};
    for (int w = 0; w < 3; ++w) {
        W::button(std::string(weathers[w]) + "Btn", btns, Anchor::Center, {static_cast<float>(w) * 280.0f, 0, 240, 80}, weathers[w],
                  [&ms, w] { ms.SelectWeather(w); });
    }
    W::button("MissionBackBtn", canvas, Anchor::BottomLeft, {20, 640, 160, 70}, "Back", [&ms] { ms.OnBtnBack(); });
    qel::GameObject& loading = W::panel("Loading", canvas, false, Color{0, 0, 0, 1});
    W::text("LoadingLabel", loading, Anchor::Center, {440, 320, 400, 80}, "Loading...", 36);

    ms.loading = &loading;
    ms.bg = &bg;
    ms.scroll = &scroll;
    ms.btns = &btns;
    ms.missions = &missions.gameObject();
    ms.freebattle = &free.gameObject();
}

void registerMenuScenes(qel::SceneManager& manager) {
    manager.registerScene(kMainMenuScene, "Main_Scene", buildMainMenu);
    manager.registerScene(kLevelSelectionScene, "LevelSelection", buildLevelSelection);
    manager.registerScene(kMissionSelectionScene, "MissionSelection", buildMissionSelection);
}

}  // namespace scenes
