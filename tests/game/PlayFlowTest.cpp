/*
 * Plays through the run's outcomes and the panels around them: next level, success, failure,
 * restart, rating, commercial breaks, pause and the P key. Most tests start with play(), which
 * loads the play screen and presses Play, then call Game_Panels or Game_Script directly or tap a
 * button. They check the visible panels, the time scale, the settings, and the ad requests and
 * analytics recorded since a mark. The instances are fetched after the screen has opened, because
 * opening it loads the scene again. Game time is slowed or stopped by several panels, while the
 * harness goes on running frames.
 */
#include "tests/game/GameTest.h"

#include "game/Game_Panels.h"
#include "game/Game_Script.h"
#include "platform/engine/AudioSource.h"
#include "platform/input/Input.h"

using namespace gametest;
using qel::Settings;

namespace {

struct NextCase {
    int current;  // stored "CurrentLevel" before Next, -1: absent
    int open;     // stored "LevelOpen", -1: absent
    // Both settings as expected after Next. LevelOpen rises in the 14/14 row, but stays at 7 when
    // level 3 is finished with 7 open.
    int wantCurrent, wantOpen;
};

class NextRule : public GameTest, public ::testing::WithParamInterface<NextCase> {};

}  // namespace

TEST_P(NextRule, AdvancesTheLevelAndUnlocksOnlyFromTheHighestOpenUpTo15) {
    const NextCase c = GetParam();
    open("Game_Scene");
    // Stored after the screen has opened, so OnTapNext meets the row's own values even if opening
    // the screen writes these keys.
    if (c.current >= 0) Settings::SetInt("CurrentLevel", c.current);
    else Settings::DeleteKey("CurrentLevel");
    if (c.open >= 0) Settings::SetInt("LevelOpen", c.open);
    else Settings::DeleteKey("LevelOpen");
    // Absent (-1) and 0 both count as level 1 here and give index 0; 14 gives 13.
    GlobalScripts::CurrLevelIndex = std::max(c.current, 1) - 1;
    const int index = GlobalScripts::CurrLevelIndex;
    const std::size_t from = mark();
    Game_Script::instance->OnTapNext();
    EXPECT_EQ(Settings::GetInt("CurrentLevel"), c.wantCurrent);
    EXPECT_EQ(Settings::GetInt("LevelOpen"), c.wantOpen);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, index + 1);
    harness.frame();
    // At level 15 the menu load is recorded as well, yet the play screen's load comes later and
    // decides which scene is active.
    EXPECT_EQ(sceneLoads("Main_Scene", from), c.current == 15 ? 1u : 0u);
    EXPECT_EQ(sceneLoads("Game_Scene", from), 1u) << "the later of two loads in a frame remains";
    EXPECT_EQ(activeScene(), "Game_Scene");
}

// After 15 the stored level jumps to 23 while LevelOpen stays at 15; from 23 it goes on to 24. The
// rows without a level and with level 0 both end at 1 and 1.
INSTANTIATE_TEST_SUITE_P(Table, NextRule,
                         ::testing::Values(NextCase{-1, -1, 1, 1}, NextCase{3, 7, 4, 7}, NextCase{14, 14, 15, 15},
                                           NextCase{15, 15, 23, 15}, NextCase{23, 15, 24, 15}, NextCase{0, 0, 1, 1}));

TEST_F(GameTest, LevelAfter15IsBuiltAs23WithTheObjectivesOfIndex15) {
    // Stored level and index part ways here: Next moves the level from 15 to 23, but the index
    // only from 14 to 15. The content follows the former, the objectives the latter.
    play(15, 14);
    Settings::SetInt("LevelOpen", 15);
    Game_Script::instance->OnTapNext();
    harness.frame();
    EXPECT_TRUE(active("Level 23(Clone)"));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 15);
}

TEST_F(GameTest, TheFirstResultOfARunIsFinal) {
    play(3, 2);
    auto& panels = *Game_Panels::instance;
    auto* music = qel::engine().findWithTag("MainCamera")->getComponent<qel::AudioSource>();
    panels.Dia_Success();
    EXPECT_TRUE(active("SuccessPanel"));
    EXPECT_FLOAT_EQ(qel::Time::timeScale(), 0.001f);
    const std::size_t from = mark();
    // The music must still be playing here, or the check after the failure report would prove
    // nothing.
    ASSERT_TRUE(music->isPlaying());
    panels.Dia_Failed();  // e.g. the countdown running out behind the success panel
    EXPECT_FALSE(active("FailedPanel"));
    EXPECT_FALSE(music->isPlaying()) << "the camera's music stops on every failure report";
    EXPECT_EQ(flurry("Level-2-Failed", from), 1u);
    // A failure that counted would have set the scale to 0, as the second half of this test shows;
    // 0.001 means the success still stands.
    EXPECT_FLOAT_EQ(qel::Time::timeScale(), 0.001f);

    play(3, 2);
    Game_Panels::instance->Dia_Failed();
    EXPECT_TRUE(active("FailedPanel"));
    // Taken after the failure report, yet its ad request is still counted below, because that
    // request is carried out later.
    const std::size_t afterFail = mark();
    Game_Panels::instance->Dia_Success();
    EXPECT_FALSE(active("SuccessPanel"));
    EXPECT_EQ(flurry("Level-2-Sucess", afterFail), 0u);
    EXPECT_FLOAT_EQ(qel::Time::timeScale(), 0.0f);
    // The time scale is 0 here, so the request's delay cannot depend on game time.
    harness.runFor(1.2);
    EXPECT_EQ(adRequests(afterFail).size(), 1u) << "only the failure's GP request";
}

TEST_F(GameTest, RestartGateReloadsOnceButRemovesTheBannerOnEveryTap) {
    play(2, 1);
    Game_Panels::instance->Dia_Failed();
    const std::size_t from = mark();
    ASSERT_TRUE(tap("FailRestartBtn"));
    Game_Script::instance->OnTapRestart();  // the same frame, before the reload lands
    // Two frames give a second queued reload the chance to show up, so a count of 1 means the gate
    // held it back.
    harness.runFrames(2);
    EXPECT_EQ(sceneLoads("Game_Scene", from), 1u);
    EXPECT_EQ(flurry("Level-1-Restart", from), 1u);
    EXPECT_FALSE(Game_Script::instance->restart) << "the reloaded screen starts with its gate open";
}

TEST_F(GameTest, RateUsPanelFollowsOnlyLevelIndices0_8_13_19) {
    // 9 and 20 are direct neighbours of prompt indices and must show the ordinary success panel.
    for (int index : {0, 8, 9, 13, 19, 20}) {
        play(index + 1, index);
        Game_Panels::instance->Dia_Success();
        const bool rate = index == 0 || index == 8 || index == 13 || index == 19;
        EXPECT_EQ(active("RateusPanel"), rate) << index;
        EXPECT_EQ(active("SuccessPanel"), !rate) << index;
    }
}

TEST_F(GameTest, RateNowOpensTheStoreAndSparesTheNextCommercialBreakOnly) {
    play(1, 0);
    Game_Panels::instance->Dia_Success();
    harness.runFor(1.2);
    ASSERT_TRUE(tap("RateNowBtn"));
    EXPECT_EQ(Settings::GetInt("Rated"), 1);
    EXPECT_EQ(qel::Timeline::global().count("uri"), 1u);
    harness.runFor(0.6);  // 0.0005 s of game time at the success time scale
    EXPECT_TRUE(active("SuccessPanel"));
    EXPECT_FALSE(active("RateusPanel"));
    // The mark stays the same for both breaks. The list is empty after the first and holds one
    // "GP" after the second, so the rating spares a single break.
    const std::size_t from = mark();
    Game_Panels::instance->Dia_CommercialBreak();
    EXPECT_TRUE(active("CommercialPanel"));
    harness.runFor(1.2);
    EXPECT_TRUE(adRequests(from).empty());
    Game_Panels::instance->Dia_CommercialBreak();
    harness.runFor(1.2);
    EXPECT_EQ(adRequests(from), std::vector<std::string>{"GP"});
}

TEST_F(GameTest, ShowAltAddsAfterSkipsTheRequestOnTheRatePromptCounts) {
    struct Case {
        int addcall, rateSeen, rated;
        bool requests;
    };
    // At counts 2 and 5 the rows without a rating skip the request while RateSeen is 0 or 1.
    // RateSeen 2 or Rated 1 lets it through, and count 3 requests even with both at 0.
    for (Case c : {Case{2, 0, 0, false}, Case{2, 0, 1, true}, Case{2, 2, 0, true}, Case{5, 1, 0, false}, Case{5, 2, 0, true},
                   Case{5, 0, 1, true}, Case{3, 0, 0, true}}) {
        play(2, 1);
        Settings::SetInt("RateSeen", c.rateSeen);
        Settings::SetInt("Rated", c.rated);
        auto& script = *Game_Script::instance;
        script.addcall = c.addcall;
        const std::size_t from = mark();
        script.ShowAltAddsAfter();
        EXPECT_FALSE(active("PauseBtn"));
        harness.runFor(4.5);
        EXPECT_EQ(script.addcall, c.addcall) << "nothing before 5 s";
        // This brings the total to 6.5 s: past the 5 s wait, with time left for the delayed ad
        // call to reach the timeline.
        harness.runFor(2.0);
        // The counter moves only along with a request: a skipped row stays at 2 or 5, while the
        // row starting at 3 ends at 4.
        EXPECT_EQ(script.addcall, c.addcall + (c.requests ? 1 : 0)) << c.addcall << "/" << c.rateSeen << "/" << c.rated;
        EXPECT_EQ(adRequests(from).size(), c.requests ? 1u : 0u);
    }
}

TEST_F(GameTest, PauseAndResumeWithoutGameControls) {
    play(2, 1);
    // Pausing and resuming must cope with a null reference here and still switch the panel, the
    // button and the time scale.
    Game_Panels::instance->GameControls = nullptr;
    const std::size_t from = mark();
    ASSERT_TRUE(tap("PauseBtn"));
    EXPECT_TRUE(active("PausedPanel"));
    EXPECT_FLOAT_EQ(qel::Time::timeScale(), 0.0f);
    harness.runFor(1.2);
    EXPECT_EQ(adRequests(from), std::vector<std::string>{"SELECTION"});
    ASSERT_TRUE(tap("ResumeBtn"));
    EXPECT_FALSE(active("PausedPanel"));
    EXPECT_TRUE(active("PauseBtn"));
    EXPECT_FLOAT_EQ(qel::Time::timeScale(), 1.0f);
}

TEST_F(GameTest, TimesUpDialogLeavesTheRunOpenForAResultAndSendsNoEvents) {
    play(2, 1);
    const std::size_t from = mark();
    // Shows the same panel as a failure and stops time, but reports no "Failed" event, although
    // the "GP" interstitial is still requested.
    Game_Panels::instance->Dia_TimesUp();
    EXPECT_TRUE(active("FailedPanel"));
    EXPECT_FALSE(active("PauseBtn"));
    EXPECT_FLOAT_EQ(qel::Time::timeScale(), 0.0f);
    EXPECT_EQ(flurry("Level-1-Failed", from), 0u);
    harness.runFor(1.2);
    EXPECT_EQ(adRequests(from), std::vector<std::string>{"GP"});
    Game_Panels::instance->Dia_Success();
    EXPECT_TRUE(active("SuccessPanel")) << "the time's-up dialog does not make a result final";
}

TEST_F(GameTest, LaterOnTheRatePanelsTouchesOnlyTheInLevelPromptCounter) {
    // Index 8 is one of those that bring up the rate panel, which the Later button needs.
    play(9, 8);
    Settings::SetInt("RateSeen", 1);
    Game_Panels::instance->Dia_Success();
    ASSERT_TRUE(tap("LaterBtn"));
    EXPECT_FALSE(active("RateusPanel"));
    EXPECT_TRUE(active("SuccessPanel")) << "at once, with no delay";
    EXPECT_EQ(Settings::GetInt("RateSeen"), 1);
    EXPECT_FALSE(Settings::HasKey("Rated"));
    EXPECT_FALSE(Game_Panels::rateUsFlag);
    // The script's own Later raises RateSeen from 1 to 2, whereas the panel's button above left it
    // at 1.
    Game_Script::instance->OnLater();
    EXPECT_EQ(Settings::GetInt("RateSeen"), 2);
}

TEST_F(GameTest, ClosingACommercialBreakResumesPlayAndReturnsTouchControlsOnlyWithTheReferenceActive) {
    for (bool referenceActive : {true, false}) {
        play(2, 1);
        auto& script = *Game_Script::instance;
        script.ShowAltAddsAfter();  // hides the touch controls and the pause button
        Game_Panels::instance->Dia_CommercialBreak();
        // Stopped on purpose, so the scale of 1 checked below has to come from closing the break.
        qel::Time::setTimeScale(0);
        script.obj1->setActive(referenceActive);
        ASSERT_TRUE(tap("CloseCAddBtn"));
        EXPECT_FALSE(active("CommercialPanel"));
        EXPECT_TRUE(active("PauseBtn"));
        EXPECT_FLOAT_EQ(qel::Time::timeScale(), 1.0f);
        // The controls may be switched off at this point, and a lookup of active objects alone
        // would return null for them.
        EXPECT_EQ(qel::engine().findIncludingInactive("MobileControls")->activeSelf(), referenceActive);
    }
}

TEST_F(GameTest, ThePKeyPausesOnlyWhereThePauseButtonCould) {
    enum class At { Intro, Playing, Paused, Won, Lost };
    struct Case {
        At at;
        bool pauses;  // the P key opens the pause panel and requests the pause interstitial
    };
    for (Case c : {Case{At::Intro, false}, Case{At::Playing, true}, Case{At::Paused, false}, Case{At::Won, false},
                   Case{At::Lost, false}}) {
        // The enum's number serves as the label in failure messages, e.g. 3 for Won.
        const int row = static_cast<int>(c.at);
        if (c.at == At::Intro) {
            Settings::SetInt("CurrentLevel", 2);
            open("Game_Scene");
            harness.runFor(0.6);  // frozen behind Play
        } else {
            play(2, 1);
        }
        if (c.at == At::Paused) {
            ASSERT_TRUE(tap("PauseBtn"));
        }
        if (c.at == At::Won) Game_Panels::instance->Dia_Success();
        if (c.at == At::Lost) Game_Panels::instance->Dia_Failed();
        // Lets the requests caused by the setup, such as the pause or failure one, run out before
        // the mark, so that they are not taken for the P key's.
        harness.runFor(1.2);
        // In the Paused case the panel is open already and must stay open, although the key
        // requests no further ad.
        const bool pausedBefore = active("PausedPanel");
        const float scaleBefore = qel::Time::timeScale();
        const std::size_t from = mark();
        qel::Input::setKey(qel::KeyCode::P, true);
        harness.frame();
        qel::Input::setKey(qel::KeyCode::P, false);
        harness.runFor(1.2);
        EXPECT_EQ(active("PausedPanel"), c.pauses || pausedBefore) << row;
        EXPECT_EQ(adRequests(from), c.pauses ? std::vector<std::string>{"SELECTION"} : std::vector<std::string>{}) << row;
        // Where the key does nothing, the scale must stay as found, e.g. 0.001 after a win, so the
        // key can neither freeze nor resume the game there.
        EXPECT_FLOAT_EQ(qel::Time::timeScale(), c.pauses ? 0.0f : scaleBefore) << row;
    }
}
