// Rewarded video: the fixed cascade, the order walk, the reward delivery and the pre-loading.

#include "adapters/AdsStartappAdController.h"
#include "qel/ads/Ads.h"
#include "tests/mediation/MediationTest.h"

using namespace mediationtest;
using QelAdSdk::HalvornAds;

namespace {

class RewardedVideoTest : public MediationTest {
protected:
    static std::vector<std::string> videoCalls(const std::vector<qel::TimelineEvent>& events) {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.kind == "ad" && e.str("format") == "rewarded" && (e.str("op") == "load" || e.str("op") == "show"))
                out.push_back(e.str("network") + "/" + e.str("op"));
        return out;
    }
    // A game's watch-video button (qel::ads): empty the event, subscribe, request.
    void press(int& rewards) { qel::ads::showRewardedVideo([&rewards] { ++rewards; }, &rewards); }
};

TEST_F(RewardedVideoTest, CascadeWithEachNetworkReadyInTurn) {
    struct Case {
        const char* ready;  // "" for none; "startapp" is set by hand, nothing else makes it ready
        std::vector<std::string> calls;
        const char* event;
    };
    // Each list ends where the cascade stops. Unity Ads is tried after Facebook and before AdMob,
    // ironSource after StartApp and before AppLovin, but neither is asked to load when unready:
    // the "admob" row has no "unityad/load" and the "applovin" row no "ironsource/load".
    const std::vector<Case> cases = {
        {"", {"fb/load", "admob/load", "chartboost/load", "startapp/load", "applovin/load"}, nullptr},
        {"fb", {"fb/show"}, "RewardVideo Facebook"},
        {"unityad", {"fb/load", "unityad/show"}, "RewardVideo Unity"},
        {"admob", {"fb/load", "admob/show"}, "RewardVideo Admob"},
        {"chartboost", {"fb/load", "admob/load", "chartboost/show"}, "RewardVideo Chartboost"},
        // Set by hand, the flag has no loaded ad behind it: the library shows (and records) nothing.
        {"startapp", {"fb/load", "admob/load", "chartboost/load"}, "RewardVideo StartApp"},
        {"ironsource",
         {"fb/load", "admob/load", "chartboost/load", "startapp/load", "ironsource/show"},
         "RewardVideo ironsource"},
        {"applovin",
         {"fb/load", "admob/load", "chartboost/load", "startapp/load", "applovin/show"},
         "RewardVideo Applovin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ready);
        // A network left ready by an earlier row would end the next cascade too soon; "fb" from
        // the second row would turn the third into a plain "fb/show".
        freshRun();
        const std::string ready = c.ready;
        Pairs filling;
        if (!ready.empty() && ready != "startapp") filling.push_back({ready, "rewarded"});
        auto& m = build(filling);
        // The flag belongs to the adapter instance, so build() has to come first.
        if (ready == "startapp") AdsStartappAdController::instance->is_videoAvailble = true;
        HalvornAds::VideoAd_RoundRobin = true;
        auto events = during([&] { m.loadReward_VideoAd(); });
        EXPECT_EQ(videoCalls(events), c.calls);
        // The request is reported before any network is tried; a second name follows only when a
        // network was picked, so a null event leaves one name.
        std::vector<std::string> expected{"First RewardVideo Call"};
        if (c.event) expected.push_back(c.event);
        EXPECT_EQ(analyticsNames(events), expected);
    }
}

TEST_F(RewardedVideoTest, OrderWalkPassesOverUnityAdsAndStartAppThenFallsBack) {
    auto& m = build();
    // None of the three is ready. The walk asks only Facebook to load, then falls back to
    // StartApp, giving "fb/load", "startapp/load" and a StartApp event although no video was
    // shown. With StartApp disabled the fallback goes away and "fb/load" stands alone.
    HalvornAds::setdata_orderstring(4, "unityad,startapp,fb");
    for (bool disabled : {false, true}) {
        HalvornAds::AD_DisableStartApp = disabled;
        auto events = during([&] { m.loadReward_VideoAd(); });
        std::vector<std::string> calls{"fb/load"};
        std::vector<std::string> names{"First RewardVideo Call"};
        if (!disabled) {
            calls.push_back("startapp/load");
            names.push_back("RewardVideo StartApp");
        }
        EXPECT_EQ(videoCalls(events), calls) << disabled;
        EXPECT_EQ(analyticsNames(events), names) << disabled;
    }
}

TEST_F(RewardedVideoTest, OrderWalkShowsTheFirstReadyNetwork) {
    // Two networks are ready to prove that the walk stops at the first: ironSource must not appear
    // in the calls, while unready AdMob is asked to load in passing.
    auto& m = build({{"chartboost", "rewarded"}, {"ironsource", "rewarded"}});
    HalvornAds::setdata_orderstring(4, "admob,chartboost,ironsource");
    auto events = during([&] { m.loadReward_VideoAd(); });
    EXPECT_EQ(videoCalls(events), (std::vector<std::string>{"admob/load", "chartboost/show"}));
    // The dispatch names Chartboost's video with the interstitial's event.
    EXPECT_EQ(analyticsNames(events), (std::vector<std::string>{"First RewardVideo Call", "ADShow Chartboost"}));
}

TEST_F(RewardedVideoTest, OneVideoRewardsOnceAndOnlyAScreenStillListening) {
    const struct {
        const char* what;
        bool pressAgain;  // while the first press's video plays
        bool forget;      // the screen closes while it plays
        int rewards;
    } cases[] = {{"two presses", true, false, 1}, {"the screen forgot its handler", false, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshRun();
        fill("admob", "rewarded", 0.5);
        build();
        HalvornAds::setdata_orderstring(4, "admob");
        int rewards = 0;
        press(rewards);
        if (c.pressAgain) press(rewards);
        if (c.forget) qel::ads::forget(&rewards);
        harness.runFor(2.0);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(qel::Timeline::global().count("analytics", {{"service", "flurry"}, {"name", "Video Reward"}}), 1u);
    }
}

TEST_F(RewardedVideoTest, SkippedVideoGrantsNothing) {
    for (const char* network : {"fb", "unityad", "admob", "chartboost", "ironsource", "applovin"}) {
        SCOPED_TRACE(network);
        freshRun();
        fill(network, "rewarded", 0.5, qel::RewardOutcome::Skip);
        build();
        HalvornAds::setdata_orderstring(4, network);
        int rewards = 0;
        press(rewards);
        harness.runFor(2.0);
        EXPECT_EQ(rewards, 0);
        EXPECT_EQ(qel::Timeline::global().count("analytics", {{"service", "flurry"}, {"name", "Video Reward"}}), 0u);
    }
}

TEST_F(RewardedVideoTest, CompletedVideoOfEveryNetworkGrantsOnce) {
    for (const char* network : {"fb", "unityad", "admob", "chartboost", "ironsource", "applovin"}) {
        SCOPED_TRACE(network);
        freshRun();
        fill(network, "rewarded", 0.5);
        build();
        HalvornAds::setdata_orderstring(4, network);
        int rewards = 0;
        press(rewards);
        harness.runFor(2.0);
        EXPECT_EQ(rewards, 1);
    }
}

TEST_F(RewardedVideoTest, GiveRewardWithoutHandlerStillReportsAndPreloads) {
    auto& m = build();
    m.removeall_rewardevent();
    auto events = during([&] { m.give_Reward(); });
    auto lines = logLines(events);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Manager Controller Give Reward.");
    // The status line comes from the pre-loading, so its place after the reward line shows that
    // the reward is handled first. Further lines are allowed.
    EXPECT_EQ(lines[1], "fb-FalseUn-FalseSt-FalseAd-FalseMp-irsFalse");
    EXPECT_EQ(analyticsNames(events), (std::vector<std::string>{"Video Reward"}));
    EXPECT_EQ(videoCalls(events), (std::vector<std::string>{"fb/load", "admob/load", "applovin/load"}));
}

TEST_F(RewardedVideoTest, PreloadStopsAtTheFirstReadyTier) {
    struct Case {
        Pairs ready;
        const char* status;
        std::vector<std::string> calls;
    };
    // Facebook is the first tier, Unity Ads and AdMob share the second, ironSource and AppLovin
    // the third. With Unity Ads ready, Facebook is still asked to load but AdMob is not. AppLovin
    // has no field in the status text, so its row reads False throughout, yet its readiness still
    // prevents another load.
    const std::vector<Case> cases = {
        {{{"fb", "rewarded"}}, "fb-TrueUn-FalseSt-FalseAd-FalseMp-irsFalse", {}},
        {{{"unityad", "rewarded"}}, "fb-FalseUn-TrueSt-FalseAd-FalseMp-irsFalse", {"fb/load"}},
        {{{"admob", "rewarded"}}, "fb-FalseUn-FalseSt-FalseAd-TrueMp-irsFalse", {"fb/load"}},
        {{{"ironsource", "rewarded"}}, "fb-FalseUn-FalseSt-FalseAd-FalseMp-irsTrue", {"fb/load", "admob/load"}},
        {{{"applovin", "rewarded"}}, "fb-FalseUn-FalseSt-FalseAd-FalseMp-irsFalse", {"fb/load", "admob/load"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        freshRun();
        auto& m = build(c.ready);
        auto events = during([&] { m.Request_RewardedVideoAd(); });
        EXPECT_EQ(logLines(events).front(), c.status);
        EXPECT_EQ(videoCalls(events), c.calls);
    }
}

TEST_F(RewardedVideoTest, OlderCascadeEmptiesTheEventAndTriesStartAppBeforeAdMob) {
    auto& m = build({{"admob", "rewarded"}});
    int rewards = 0;
    AdsMainManagerController::videocomplete.add([&rewards] { ++rewards; });
    // AdMob is ready as well, so the missing "admob/show" below proves that StartApp is tried
    // first.
    AdsStartappAdController::instance->is_videoAvailble = true;
    auto events = during([&] { m.Load_RewardedVideoAd(); });
    EXPECT_EQ(videoCalls(events), (std::vector<std::string>{"fb/load"}));
    EXPECT_EQ(analyticsNames(events), (std::vector<std::string>{"First RewardVideo Call", "RewardVideo StartApp"}));
    // The handler added before the call is gone: this entry point clears the event itself, so a
    // subscription made ahead of it is lost, unlike with loadReward_VideoAd().
    EXPECT_TRUE(AdsMainManagerController::videocomplete.empty());
}

}  // namespace
