/*
 * Plays a recorded scenario file from the main menu through a won level and a timed-out one, then
 * compares what the timeline recorded. Each action is a tap on a named button or a shot at a named
 * target, made when the real clock reaches its shifted time. A mark taken before the first scene
 * opens keeps earlier events out of the lists. Scenes, settings and panels are compared whole and
 * in order, so a missing, extra or swapped event fails the test.
 */
#include "tests/game/GameTest.h"

#include "app/Scenario.h"
#include "platform/kits/ShootAction.h"

using namespace gametest;

namespace {

// The repository's scenario starts at the consent scene, which its recorded consent passes at once, and
// then the splash; its first action is on the main menu, which the splash opens before then. Here the
// run starts at the main menu, so every action moves earlier by the same amount and the path stays the same.
constexpr double kMenuOpensBy = 30.0;

// Lists the events of one kind from index from on, as the text of field a, or as "a=b" when b is
// given. A null b leaves out the second part.
std::vector<std::string> timelineOf(const char* kind, const char* a, const char* b, std::size_t from) {
    std::vector<std::string> out;
    const auto& ev = qel::Timeline::global().events();
    for (std::size_t i = from; i < ev.size(); ++i) {
        if (ev[i].kind == kind) out.push_back(ev[i].str(a) + (b ? "=" + ev[i].str(b) : ""));
    }
    return out;
}

}  // namespace

TEST_F(GameTest, ScenarioPlaysMenuSelectionLevelOneWinNextAndLevelTwoTimeOut) {
    const app::Scenario s = app::loadScenario(std::string(QEL_SOURCE_DIR) + "/assets/scenarios/level_win_then_timeout.json");
    // Without actions the loop would do nothing and the lists below would fail with no hint of the
    // cause.
    ASSERT_FALSE(s.actions.empty());
    const std::size_t from = mark();
    open("Main_Scene");
    const double start = harness.engine().realTime();
    for (const auto& a : s.actions) {
        // The wait below compares with the real clock, so an action timed on another clock would
        // come at the wrong moment.
        ASSERT_TRUE(a.realTime);
        // An action recorded at 34 s, for example, is made once 4 s have passed since the menu
        // opened.
        harness.runUntil([&] { return harness.engine().realTime() - start >= a.at - kMenuOpensBy; }, 200);
        if (a.kind == app::Scenario::Action::Kind::Tap) {
            EXPECT_TRUE(qel::Ui::tap(a.name)) << a.name;
        } else {
            EXPECT_TRUE(qel::ShootAction::shoot(a.name).hitTarget) << a.name;
        }
    }
    // Runs on to the scenario's end, so that what happens after the last action, with no more
    // input, is recorded too.
    harness.runUntil([&] { return harness.engine().realTime() - start >= *s.seconds - kMenuOpensBy; }, 200);

    EXPECT_EQ(timelineOf("scene", "name", nullptr, from),
              (std::vector<std::string>{"Main_Scene", "LevelSelection", "Game_Scene", "Game_Scene"}));
    EXPECT_EQ(timelineOf("settings", "key", "value", from),
              (std::vector<std::string>{"CurrentLevel=1", "LevelOpen=1", "CurrentLevel=1", "LevelStars1=3", "TotalEarning=30",
                                        "CurrentLevel=2", "LevelOpen=2"}));
    EXPECT_EQ(timelineOf("panel", "name", "op", from),
              (std::vector<std::string>{"Loading=show", "FBNativeLoading=show", "FBNativeLoading=hide",
                                        "RateusPanel=show", "RateusPanel=hide", "SuccessPanel=show",
                                        "FBNativeSuccess=show", "FBNativeSuccess=hide", "FBNativeTimeUp=show",
                                        "FailedPanel=show", "FBNativeFail=show"}));
    std::vector<std::string> levelEvents;
    for (const std::string& name : timelineOf("analytics", "name", nullptr, from)) {
        // Level events and the level index count from 0 while the stored settings count from 1:
        // "Level-0-Sucess" is the win that stores LevelStars1.
        if (name.rfind("Level", 0) == 0) levelEvents.push_back(name);
    }
    EXPECT_EQ(levelEvents, (std::vector<std::string>{"Level-0-Sucess", "Level-1-Failed"}));
    EXPECT_EQ(adRequests(from), (std::vector<std::string>{"GP", "GP", "GP"})) << "selection opened, level won, level lost";
    EXPECT_EQ(logged("current level : 0 enemies : 3", from), 1u);
    EXPECT_EQ(logged("current level : 1 enemies : 4", from), 1u);
    EXPECT_TRUE(active("FailedPanel"));
    EXPECT_TRUE(active("TimeUpBox"));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 1);
}
