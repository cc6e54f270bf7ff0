/*
 * Drives the menu screens through the GameTest fixture and checks what each one stores, shows,
 * requests and opens. A test puts values in the settings or in statics, opens a scene by name,
 * taps buttons by object name, then reads back settings, statics, active objects and the timeline.
 * Where earlier events could count too, mark() is taken just before the step under test and passed
 * on, so only later events are seen. Delayed effects need harness.runFor with enough time before
 * they are checked.
 */
#include "tests/game/GameTest.h"

#include "game/LevelSel_script.h"
#include "game/MainMenuPrefab.h"
#include "inhouse/FullInster_ImageController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace gametest;
using qel::Settings;

namespace {
// Both signs must agree: the button is interactable and its second child (index 1) is switched
// off. A button that find does not return counts as locked.
bool unlocked(int n) {
    qel::GameObject* b = qel::engine().find("Level" + std::to_string(n));
    return b && b->getComponent<qel::Button>()->interactable && !b->transform().child(1)->gameObject().activeSelf();
}
}  // namespace

TEST_F(GameTest, LevelSelectionCorrectsLevelOpenAndUnlocksThatManyButtons) {
    struct Case {
        bool absent;
        int stored;
        int corrected;
    };
    // Absent, zero and negative values all become 1, 10 and 24 stay as they are, and 25 and 30
    // come down to 24, the highest value kept.
    for (Case c : {Case{true, 0, 1}, Case{false, 0, 1}, Case{false, -4, 1}, Case{false, 10, 10}, Case{false, 24, 24},
                   Case{false, 25, 24}, Case{false, 30, 24}}) {
        if (c.absent) {
            Settings::DeleteKey("LevelOpen");
        } else {
            Settings::SetInt("LevelOpen", c.stored);
        }
        // Removed in every round, so the 1 expected below cannot be left over from the round
        // before.
        Settings::DeleteKey("CurrentLevel");
        open("LevelSelection");
        harness.frame();
        EXPECT_EQ(Settings::GetInt("LevelOpen"), c.corrected) << c.stored;
        EXPECT_EQ(Settings::GetInt("CurrentLevel"), 1);
        EXPECT_TRUE(unlocked(c.corrected));
        // At 24 the last level is open, so there is no next button to find locked.
        if (c.corrected < 24) {
            EXPECT_FALSE(unlocked(c.corrected + 1)) << c.stored;
        }
    }
}

TEST_F(GameTest, LevelButtonStoresItsLevelAndOpensThePlayScreen10SecondsLater) {
    Settings::SetInt("LevelOpen", 7);
    open("LevelSelection");
    const std::size_t from = mark();
    ASSERT_TRUE(tap("Level7"));
    EXPECT_EQ(Settings::GetInt("CurrentLevel"), 7);
    // The index counts from 0, so level 7 gives 6.
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 6);
    EXPECT_TRUE(active("Loading"));
    EXPECT_FALSE(active("BackBtn"));
    EXPECT_FALSE(active("SoundBtn"));
    harness.runFor(5.0);
    auto* slider = qel::engine().find("LoadingSlider")->getComponent<qel::Slider>();
    EXPECT_NEAR(slider->value(), 0.5f, 0.01f);
    // The twelve characters compared end in "<", so the number shown must be exactly 50, matching
    // the slider at 5 of 10 seconds.
    EXPECT_EQ(qel::engine().find("LoadingText")->getComponent<qel::Text>()->text.substr(0, 12), "<size=15>50<");
    EXPECT_EQ(sceneLoads("Game_Scene", from), 0u);
    // 5.0 + 4.5 = 9.5 s since the tap; the 0.6 s that follow bring it to 10.1 s, just past the
    // switch.
    harness.runFor(4.5);
    EXPECT_EQ(sceneLoads("Game_Scene", from), 0u) << "not before 10 s";
    harness.runFor(0.6);
    EXPECT_EQ(sceneLoads("Game_Scene", from), 1u);
    EXPECT_TRUE(active("Level 7(Clone)"));
}

TEST_F(GameTest, LevelSelectionAsksForTheGameplayInterstitialAndBackOpensTheMenu) {
    open("LevelSelection");
    harness.runFor(1.2);
    EXPECT_EQ(adRequests(), std::vector<std::string>{"GP"});
    EXPECT_FALSE(MainMenuPrefab::mainmenufirst);
    ASSERT_TRUE(tap("BackBtn"));
    EXPECT_EQ(activeScene(), "Main_Scene");
}

TEST_F(GameTest, MainMenuRequestsAnInterstitialFromItsSecondVisitOn) {
    FullInster_ImageController::isLoadingScene = true;  // set for an image the first screen did not open
    open("Main_Scene");
    harness.runFor(1.2);
    EXPECT_TRUE(adRequests().empty()) << "first visit: banner only";
    EXPECT_FALSE(FullInster_ImageController::isLoadingScene) << "a later image opens at full size";
    // Taken after the first visit, so the list below holds the second visit's requests alone.
    const std::size_t from = mark();
    open("Main_Scene");
    harness.runFor(1.2);
    EXPECT_EQ(adRequests(from), std::vector<std::string>{"SELECTION"});
    ASSERT_TRUE(tap("PlayBtn"));
    EXPECT_EQ(activeScene(), "LevelSelection");
}

TEST_F(GameTest, ExitDialogNoBringsTheMenuBackAndYesQuits) {
    open("Main_Scene");
    const std::size_t from = mark();
    ASSERT_TRUE(tap("ExitBtn"));
    EXPECT_TRUE(active("ExitDialog"));
    for (const char* b : {"PlayBtn", "FeedbackBtn", "ExitBtn"}) EXPECT_FALSE(active(b)) << b;
    harness.runFor(1.2);
    EXPECT_EQ(adRequests(from), std::vector<std::string>{"EXIT"});
    ASSERT_TRUE(tap("NoBtn"));
    EXPECT_FALSE(active("ExitDialog"));
    for (const char* b : {"PlayBtn", "FeedbackBtn", "ExitBtn"}) EXPECT_TRUE(active(b)) << b;
    EXPECT_FALSE(harness.engine().quitRequested());
    ASSERT_TRUE(tap("ExitBtn"));
    ASSERT_TRUE(tap("YesBtn"));
    EXPECT_TRUE(harness.engine().quitRequested());
}

TEST_F(GameTest, MissionSelectionUnlocksAtMostThreeAndLeavesLevelOpen) {
    // Above the three missions on purpose: a screen that limited the stored value to its own count
    // would not leave 10 here.
    Settings::SetInt("LevelOpen", 10);
    open("MissionSelection");
    harness.frame();
    for (int m = 1; m <= 3; ++m) EXPECT_TRUE(qel::engine().findIncludingInactive("Mission" + std::to_string(m))->getComponent<qel::Button>()->interactable);
    EXPECT_EQ(Settings::GetInt("LevelOpen"), 10);
    ASSERT_TRUE(tap("RainBtn"));
    EXPECT_EQ(Settings::GetInt("Enviroment"), 1);
    ASSERT_TRUE(tap("FreeBattleBtn"));
    EXPECT_EQ(Settings::GetInt("Enviroment"), 3);
    // Equal to the stored LevelOpen of 10, whereas a level button sets one less than its number.
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 10);
    harness.runFor(10.1);
    EXPECT_EQ(activeScene(), "GamePlay");
}

TEST_F(GameTest, RateUsOpensTheStorePageOfTheBuildsPackageOnBothPlatformKinds) {
    ASSERT_STRNE(QEL_PACKAGE_NAME, "");
    for (qel::PlatformKind kind : {qel::PlatformKind::Android, qel::PlatformKind::Desktop}) {
        qel::Platform::setKind(kind);
        harness.engine().newRun();  // the package name is read at the start of an app run
        open("Main_Scene");
        // Taken anew for each platform kind; otherwise the second round would also collect the
        // first round's link and the one-entry comparison would fail.
        const std::size_t from = mark();
        ASSERT_TRUE(tap("FeedbackBtn"));
        const auto& ev = qel::Timeline::global().events();
        std::vector<std::string> uris;
        for (std::size_t i = from; i < ev.size(); ++i)
            if (ev[i].kind == "uri") uris.push_back(ev[i].str("uri"));
        EXPECT_EQ(uris, std::vector<std::string>{std::string("market://details?id=") + QEL_PACKAGE_NAME})
            << qel::Platform::name(kind);
    }
}
