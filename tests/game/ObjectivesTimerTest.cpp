#include "tests/game/GameTest.h"

#include "game/Game_Panels.h"
#include "game/Objective_Handler.h"
#include "game/TimeController.h"
#include "platform/kits/BulletCamera.h"
#include "platform/kits/BulletHitHandler.h"
#include "platform/kits/ShootAction.h"
#include "platform/kits/SniperGun.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace gametest;

TEST(TimeControllerClock, MinutesAndSecondsAsTheClockShowsThem) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (Case c : {Case{90, "01:30"}, Case{65, "01:05"}, Case{5.5f, "00:05"}, Case{600, "010:00"}, Case{0, "00:00"},
                   Case{10, "00:10"}, Case{70, "01:10"}, Case{59.99f, "00:59"}, Case{-0.01f, "00:00"},
                   Case{-3.5f, "00:00"}}) {
        EXPECT_EQ(TimeController::clockText(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(GameTest, CountdownLimitOfEveryLevelIndexIsEntryIndexMod10) {
    const std::vector<int> limits{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};  // distinct, so no other entry agrees
    for (int index = 0; index < 24; ++index) {
        GlobalScripts::CurrLevelIndex = index;
        qel::GameObject& clock = qel::engine().create("Clock");
        auto& timer = clock.addComponent<TimeController>();
        timer.timeToCompleteLevels = limits;
        harness.frame();
        EXPECT_NEAR(timer.timeToCompleteLevel, limits[index % 10], 0.5) << "level index " << index;
        qel::engine().destroy(clock);
        harness.frame();
    }
}

TEST_F(GameTest, CountdownStartsFromTheLimitOfIndexMod10AndTimesOutOnce) {
    play(14, 13);  // limit of index 3: 90 s
    auto* clock = qel::engine().find("TimerText")->getComponent<qel::Text>();
    EXPECT_EQ(clock->text, "01:29");
    const std::size_t from = mark();
    harness.runFor(89.0);
    EXPECT_FALSE(active("FailedPanel"));
    harness.runFor(1.5);
    EXPECT_TRUE(active("TimeUpBox"));
    EXPECT_EQ(qel::engine().find("TimeUpText")->getComponent<qel::Text>()->text, "Time's Up You Are Late ");
    EXPECT_TRUE(active("FailedPanel"));
    EXPECT_EQ(clock->text, "00:00");
    qel::Time::setTimeScale(1);  // even if play went on, the time-out is not reported again
    harness.runFor(3.0);
    EXPECT_EQ(flurry("Level-13-Failed", from), 1u);
}

TEST_F(GameTest, LastKillOfTheOnlyObjectiveGoesToTheFinalShotAndSucceeds) {
    play(1, 0);
    harness.runFor(2.0);  // the intro ends and starts the objectives
    auto& obj = *Objective_Handler::instance;
    ASSERT_TRUE(obj.Started);
    EXPECT_EQ(obj.Enemies, 3);
    EXPECT_EQ(logged("current level : 0 enemies : 3"), 1u);
    for (const char* fruit : {"Fruit 1", "Fruit 2"}) ASSERT_TRUE(qel::ShootAction::shoot(fruit).hitTarget);
    EXPECT_TRUE(active("Main Camera"));
    ASSERT_TRUE(qel::ShootAction::shoot("Fruit 3").hitTarget);
    EXPECT_FALSE(active("Main Camera"));
    EXPECT_TRUE(active("AnimCam"));
    EXPECT_FLOAT_EQ(qel::Time::timeScale(), 0.001f);
    EXPECT_FALSE(active("ObjectiveBanner"));
    EXPECT_EQ(logged("Current Progress1"), 1u);
    harness.runFor(3.0);  // the final shot returns to full speed; success 1 s of game time after the kill
    EXPECT_TRUE(active("RateusPanel"));
    EXPECT_EQ(flurry("Level-0-Sucess"), 1u);
}

TEST_F(GameTest, TwoObjectivesFadeTheBannerAndBringTheNextIntoView) {
    play(1, 0);
    harness.runFor(2.0);  // past the intro, which would start the objectives again
    auto& obj = *Objective_Handler::instance;
    qel::GameObject& a = qel::engine().create("A");
    qel::GameObject& b = qel::engine().create("B");
    qel::GameObject& c = qel::engine().create("C");
    c.setActive(false);
    Objective first{ObjectiveTypes::Kill, {{true, &a}, {false, &b}}};
    Objective second{ObjectiveTypes::Kill, {{false, &c}}};
    obj.AllObjectives[0] = Level{{first, second}};
    obj.InitObjeiveMech();
    obj.EnemyKilled();
    obj.EnemyKilled();
    EXPECT_TRUE(active("AnimCam")) << "entering the last objective already shows the final camera";
    EXPECT_TRUE(active("ObjectiveBanner"));
    EXPECT_EQ(obj.Enemies, 0);
    qel::Time::setTimeScale(1);
    harness.runFor(1.1);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_TRUE(c.activeSelf());
    EXPECT_EQ(obj.Enemies, 1);
    harness.runFor(1.2);
    EXPECT_FALSE(active("ObjectiveBanner"));
}

TEST_F(GameTest, BulletHitsWithin3SecondsCountOnceThroughTheHitGate) {
    play(2, 1);
    harness.runFor(2.0);
    auto& obj = *Objective_Handler::instance;
    auto& handler = qel::engine().create("Bullet Target").addComponent<qel::BulletHitHandler>();
    handler.onKill = [] { Objective_Handler::instance->EnemyKilled(); };
    handler.onShot({});
    // Neither 1 s nor 2.5 s after the counted hit does another count: the gate opens at 3 s.
    harness.runFor(1.0);
    handler.onShot({});
    harness.runFor(1.5);
    handler.onShot({});
    EXPECT_EQ(obj.Enemies, 3);
    harness.runFor(0.6);
    EXPECT_TRUE(qel::BulletCamera::check);
    EXPECT_EQ(logged("Check= true"), 1u);
    handler.onShot({});
    EXPECT_EQ(obj.Enemies, 2);
}

TEST_F(GameTest, AnEmptyGunFailsOnlyWhileAKillObjectiveHasTargetsLeft) {
    play(1, 0);
    // The intro has started the objectives before Play, so no shot can land while Enemies is 0.
    ASSERT_GT(Objective_Handler::instance->Enemies, 0);
    auto* gun = qel::engine().findObjectOfType<qel::SniperGun>();
    gun->bulletsLoaded = 0;
    harness.runFor(0.2);
    EXPECT_TRUE(active("FailedPanel"));
    EXPECT_EQ(flurry("Level-0-Failed"), 1u);

    // Between two kill objectives the count is 0 while the banner fades: no failure.
    play(1, 0);
    harness.runFor(2.0);
    auto& obj = *Objective_Handler::instance;
    obj.AllObjectives[0] = Level{{Objective{ObjectiveTypes::Kill, {{}}}, Objective{ObjectiveTypes::Kill, {{}, {}}},
                                  Objective{ObjectiveTypes::Kill, {{}}}}};
    obj.InitObjeiveMech();
    obj.EnemyKilled();
    ASSERT_TRUE(active("Main Camera")) << "not yet the last objective";
    qel::engine().findObjectOfType<qel::SniperGun>()->bulletsLoaded = 0;
    harness.runFor(0.5);
    EXPECT_EQ(obj.Enemies, 0);
    EXPECT_FALSE(active("FailedPanel"));
    harness.runFor(0.8);  // the next objective comes into view with targets: now the empty gun fails
    EXPECT_EQ(obj.Enemies, 2);
    harness.runFor(0.2);
    EXPECT_TRUE(active("FailedPanel"));
}

// The text is kept between frames and built again only when the shown second changes: it must still
// follow a minute boundary and a countdown set back by the failed-time restart.
TEST_F(GameTest, TheClockTextFollowsTheShownSecondAcrossAMinuteAndARestart) {
    play(14, 13);  // limit of index 3: 90 s
    auto* clock = qel::engine().find("TimerText")->getComponent<qel::Text>();
    auto* timer = qel::engine().find("TimeController")->getComponent<TimeController>();
    harness.runFor(29.0);  // about 60.4 s left
    EXPECT_EQ(clock->text, "01:00");
    harness.runFor(0.5);
    EXPECT_EQ(clock->text, "00:59");
    timer->starton_failtime();
    harness.runFor(0.1);
    EXPECT_EQ(clock->text, "00:09");
}
