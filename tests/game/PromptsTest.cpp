// The main menu's prompts over several visits, the daily-reward panel, and the watch-video coins.

#include "game/WatchVideoCaller.h"
#include "game/WelcomeReward.h"
#include "mediation/AdManagerObject.h"
#include "platform/ads/AdSandbox.h"
#include "platform/ads/IronSource.h"
#include "platform/kits/DailyRewardPanel.h"
#include "platform/ui/Text.h"
#include "sdk/AdIDs.h"
#include "sdk/HalvornAds.h"
#include "tests/game/GameTest.h"

using namespace gametest;
using QelAdSdk::HalvornAds;
using qel::Settings;

namespace {

// Drives the prompts through stored settings and three static switches. A test sets the switches,
// opens the menu with visit(), presses buttons, and reads with visitless() what the press led to.
class PromptsTest : public GameTest {
protected:
    // Takes all three switches at once, so that a case can't inherit one from the case before it.
    void switches(bool welcome, bool rate, bool daily) {
        HalvornAds::AD_WellcomeRewardFlag = welcome;
        HalvornAds::RatePanelMainD = rate;
        HalvornAds::AD_DailyRewardFlag = daily;
    }
    // What the visit opened: "welcome", "rate", "daily" or "".
    std::string visit() {
        open("Main_Scene");
        std::string shown = visitless();
        // The panel and its button must be active together after a visit. A mismatch is added to
        // the text, so every comparison with a plain prompt name fails and shows why.
        if (active("DailyRewardPanel") != active("DailyRewardBtn")) shown += "(button differs)";
        return shown;
    }
    // What is open now, without a new visit.
    std::string visitless() {
        harness.frame();
        std::string shown;
        for (auto [object, name] : {std::pair{"WelcomePanel", "welcome"}, {"RatePanel", "rate"}, {"DailyRewardPanel", "daily"}}) {
            // Joins the names of all open prompts, so two at once read "welcome+rate". A match
            // with a single name therefore also proves that the other two are closed.
            if (active(object)) shown += std::string(shown.empty() ? "" : "+") + name;
        }
        return shown;
    }
};

TEST_F(PromptsTest, OnePromptPerVisitAlongTheChainForEachSwitchCombination) {
    struct Case {
        bool welcome, rate, daily;
        std::vector<std::string> visits;
    };
    // With all three on, the first visit opens welcome and stores its mark, the second finds that
    // mark and opens rate, and the third and fourth open daily, which has no such mark and comes
    // back. With daily off, the visits after the rate prompt open nothing.
    const Case cases[] = {
        {true, true, true, {"welcome", "rate", "daily", "daily"}},
        {true, false, true, {"welcome", "daily", "daily"}},
        {false, true, true, {"rate", "daily"}},
        {true, true, false, {"welcome", "rate", "", ""}},
        {false, false, true, {"daily", "daily"}},
        {false, false, false, {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.welcome << c.rate << c.daily);
        // Each case starts as a fresh installation. The marks stored by the case before would
        // otherwise skip the welcome and rate prompts.
        harness.engine().newRun();
        Settings::setStore(nullptr);
        switches(c.welcome, c.rate, c.daily);
        std::vector<std::string> seen;
        // The whole sequence is gathered before comparing, so a failure prints the order of all
        // visits.
        for (std::size_t i = 0; i < c.visits.size(); ++i) seen.push_back(visit());
        EXPECT_EQ(seen, c.visits);
        // Marked when opened, whether answered or not.
        EXPECT_EQ(Settings::GetInt("WellcomeReward"), c.welcome ? 1 : 0);
        EXPECT_EQ(Settings::GetInt("RatePanal"), c.rate ? 1 : 0);
    }
}

TEST_F(PromptsTest, AnswersLeadOnClaimToRateAndEitherRateAnswerToTheDailyReward) {
    switches(true, true, true);
    ASSERT_EQ(visit(), "welcome");
    EXPECT_EQ(logged(" AD_WellcomeRewardFlag true"), 1u);
    ASSERT_TRUE(tap("ClaimWelcomeBtn"));
    EXPECT_EQ(visitless(), "rate");
    // A rate prompt reached through the claim is logged and marked as seen just like one opened by
    // a visit.
    EXPECT_EQ(logged("RatePanelMainD true"), 1u);
    EXPECT_EQ(Settings::GetInt("RatePanal"), 1);
    // The claim grants the welcome coins, which the counter shows.
    EXPECT_EQ(Settings::GetInt("TotalEarning"), WelcomeReward::kWelcomeCoins);
    EXPECT_EQ(qel::engine().find("CoinsText")->getComponent<qel::Text>()->text,
              "Coins " + std::to_string(WelcomeReward::kWelcomeCoins) + "  Bonus 0");
    // Events are counted from this position on, so what the visit and the claim recorded stays out
    // of the checks on the rate answer.
    const std::size_t from = mark();
    ASSERT_TRUE(tap("RateMeNowBtn"));
    EXPECT_EQ(visitless(), "daily");
    EXPECT_EQ(flurry("RateUs MainMenu", from), 1u);
    const auto& ev = qel::Timeline::global().events();
    bool store = false;
    // rfind with position 0 can match only at the start, so this is a prefix test: any store page
    // counts, whichever app it names.
    for (std::size_t i = from; i < ev.size(); ++i) store = store || (ev[i].kind == "uri" && ev[i].str("uri").rfind("market://details?id=", 0) == 0);
    EXPECT_TRUE(store);

    // The rate prompt's other answer, on a fresh installation whose welcome was seen: "later" stores nothing.
    harness.engine().newRun();
    Settings::setStore(nullptr);
    switches(false, true, true);
    ASSERT_EQ(visit(), "rate");
    const std::size_t later = mark();
    ASSERT_TRUE(tap("RateMeLaterBtn"));
    EXPECT_EQ(visitless(), "daily");
    EXPECT_EQ(flurry("RateUs MainMenu", later), 0u);
    std::size_t writes = 0;
    // Adds 1 for each settings event since the press. The daily panel has opened by now as well,
    // so opening it must not write anything either.
    for (std::size_t i = later; i < qel::Timeline::global().events().size(); ++i) writes += qel::Timeline::global().events()[i].kind == "settings";
    EXPECT_EQ(writes, 0u);

    // A claim after the rate prompt was seen (an installation that had it before the welcome switch was
    // turned on) goes on to the daily reward, not to the rate prompt again.
    harness.engine().newRun();
    Settings::setStore(nullptr);
    // Stored after the store is replaced, so that the mark is in the settings this run reads.
    Settings::SetInt("RatePanal", 1);
    switches(true, true, true);
    ASSERT_EQ(visit(), "welcome");
    ASSERT_TRUE(tap("ClaimWelcomeBtn"));
    EXPECT_EQ(visitless(), "daily");
}

TEST_F(PromptsTest, DailyRewardGrantsOncePerDayWithAStreakThatAMissedDayResets) {
    long day = 20000;
    // The panel asks this function for the day number. It captures day by reference, so assigning
    // day in the loop below moves the panel's calendar.
    qel::DailyRewardPanel::today = [&day] { return day; };
    switches(false, false, true);
    struct Step {
        long day;
        bool granted;
        int bonus;  // total after the claim
    };
    // Consecutive days pay 50, 100 and 150, which gives totals of 50, 150 and 300. Day 20003 is
    // missed, so 20004 pays 50 again and makes 350. The second 20000 and the step back to 19990
    // pay nothing: a day must be later than the last one claimed.
    const Step steps[] = {{20000, true, 50}, {20000, false, 50}, {20001, true, 150}, {20002, true, 300},
                          {20004, true, 350}, {19990, false, 350}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.day);
        day = s.day;
        ASSERT_EQ(visit(), "daily");
        // Read before the press, so it is what the panel offered: a text starting with "Day " goes
        // with a reward that can be claimed.
        const std::string before = qel::engine().find("DailyRewardText")->getComponent<qel::Text>()->text;
        EXPECT_EQ(before.rfind("Day ", 0) == 0, s.granted) << before;
        // A claimed day's button is dimmed and takes no press.
        EXPECT_EQ(tap("ClaimDailyBtn"), s.granted);
        EXPECT_EQ(Settings::GetInt("DailyBonus"), s.bonus);
        EXPECT_EQ(qel::engine().find("CoinsText")->getComponent<qel::Text>()->text, "Coins 0  Bonus " + std::to_string(s.bonus));
    }
    ASSERT_TRUE(tap("CloseDailyBtn"));
    EXPECT_FALSE(active("DailyRewardPanel"));
    // The button still works once the panel is closed and brings it back without a new visit, even
    // on a day that has nothing to claim.
    ASSERT_TRUE(tap("DailyRewardBtn"));
    EXPECT_TRUE(active("DailyRewardPanel"));
}

// Adds rewarded videos to the menu fixture. By default no ad is filled; videos() then gives one
// network a script of outcomes, and watch() plays the next of them.
class WatchVideoTest : public PromptsTest {
protected:
    void SetUp() override {
        PromptsTest::SetUp();
        using QelAdSdk::AdIDs;
// Gives each listed ad id a distinct, non-empty text made from its own field name.
#define QEL_PROMPTS_TEST_ID(name) AdIDs::name = std::string("id-") + #name;
        QEL_ADIDS_TEXT_FIELDS(QEL_PROMPTS_TEST_ID)
#undef QEL_PROMPTS_TEST_ID
        qel::AdPlan none;
        // With no fill by default, a video that is shown can come only from the plan set in
        // videos().
        none.fillProbability = 0;
        none.latency = 0.1;
        qel::AdSandbox::setDefaultPlan(none);
        HalvornAds::VideoAd_RoundRobin = true;
    }
    // The outcomes are used up in order, one for each video shown. The plan is set before the
    // network and the ad manager start, so any request they make already meets it, and the two
    // seconds leave ample time for the 0.1 s latency.
    void videos(std::vector<qel::RewardOutcome> outcomes) {
        qel::AdPlan plan;
        plan.fillProbability = 1;
        plan.latency = 0.1;
        plan.showSeconds = 0.5;
        plan.rewardedOutcomes = std::move(outcomes);
        qel::AdSandbox::setPlan("fb", "rewarded", plan);
        qel::ironsource::Agent().init("iron-key");
        createAdManagerObject();
        harness.runFor(2.0);
    }
    // Presses the button until a video is shown (a press that finds none ready only loads one).
    void watch() {
        for (int press = 0; press < 3; ++press) {
            const std::size_t from = mark();
            ASSERT_TRUE(tap("WatchVideoBtn"));
            // Three seconds cover the loading and the 0.5 s video, so the outcome has been dealt
            // with when watch() returns and the caller can check the coins at once.
            harness.runFor(3.0);
            const auto& ev = qel::Timeline::global().events();
            // Only events since this press are searched; a video shown by an earlier call doesn't
            // count.
            for (std::size_t i = from; i < ev.size(); ++i) {
                if (ev[i].kind == "ad" && ev[i].str("format") == "rewarded" && ev[i].str("op") == "show") return;
            }
        }
        FAIL() << "no video shown";
    }
};

TEST_F(WatchVideoTest, EachCompletedVideoAdds100ToTheStoredCoinsOnEveryVisit) {
    using O = qel::RewardOutcome;
    // One outcome for each watch() below: 100 coins, still 100 after the skip, 200, and 300 on the
    // second visit.
    videos({O::Complete, O::Skip, O::Complete, O::Complete});
    ASSERT_EQ(visit(), "");
    watch();
    EXPECT_EQ(Settings::GetInt("TotalEarning"), 100);
    watch();  // skipped
    EXPECT_EQ(Settings::GetInt("TotalEarning"), 100);
    watch();
    EXPECT_EQ(Settings::GetInt("TotalEarning"), 200);
    EXPECT_EQ(qel::engine().find("CoinsText")->getComponent<qel::Text>()->text, "Coins 200  Bonus 0");

    // A new visit goes on from the stored coins: what the player earned is never taken back.
    ASSERT_EQ(visit(), "");
    watch();
    EXPECT_EQ(Settings::GetInt("TotalEarning"), 300);
    EXPECT_EQ(qel::engine().find("CoinsText")->getComponent<qel::Text>()->text, "Coins 300  Bonus 0");
}

TEST_F(WatchVideoTest, AVideoCompletedAfterTheMenuClosedReachesNoDestroyedButton) {
    videos({qel::RewardOutcome::Complete});
    ASSERT_EQ(visit(), "");
    ASSERT_TRUE(tap("WatchVideoBtn"));
    // The menu is left straight after the press, so the three seconds in which a video could
    // finish pass in another scene.
    open("LevelSelection");
    harness.runFor(3.0);
    // The key must be missing, not just 0: no coins were written at all.
    EXPECT_FALSE(Settings::HasKey("TotalEarning"));
}

}  // namespace
