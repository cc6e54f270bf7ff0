// The Unity Ads, Chartboost and StartApp adapters over the sandbox: Unity's shows polling on game time
// and every frame, its banner flag, Chartboost's cache requests and rewards, StartApp switched off and
// its rewarded video shown on arrival.

#include "tests/adapters/AdsTest.h"

#include "adapters/AdsChartboostController.h"
#include "adapters/AdsStartappAdController.h"
#include "adapters/AdsUnityAdsController.h"
#include "adapters/UnityBanner.h"
#include "platform/ads/Chartboost.h"
#include "platform/ads/StartApp.h"
#include "platform/ads/UnityAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

using namespace adstest;
using QelAdSdk::HalvornAds;

namespace {

// As with the other adapters, the instances are dereferenced without a check, so build() has to
// come first.
class OtherNetworkAdaptersTest : public AdsTest {
protected:
    AdsUnityAdsController& unity() { return *AdsUnityAdsController::instance; }
    AdsChartboostController& chartboost() { return *AdsChartboostController::instance; }
    AdsStartappAdController& startApp() { return *AdsStartappAdController::instance; }
};

TEST_F(OtherNetworkAdaptersTest, UnityInterstitialWaitsForItsPlacementOnGameTime) {
    // "video" first fails, and fills on the retry five seconds later.
    qel::AdPlan p = planOf(1, 0.1, 1.0);
    // Only the first load fails. After the one second that build() runs, the retry is still about
    // four seconds away, so the placement is not ready when the show is asked for.
    p.outcomes = {qel::AdLoadOutcome::NoFill};
    plan("unityad", "interstitial", p);
    build();
    ASSERT_FALSE(unity().is_unityadready());
    unity().show_interestAd();
    qel::Time::setTimeScale(0);
    // Ten seconds cover the retry with the game clock stopped. Since the placement becomes ready
    // all the same, the retry does not depend on the time scale; only the show's poll does.
    const Events frozen = runFor(10);
    // Ready by now, but the poll waits on the stopped game clock.
    EXPECT_TRUE(unity().is_unityadready());
    EXPECT_TRUE(adOps(frozen, "show").empty());
    qel::Time::setTimeScale(1);
    // Short on purpose: the waiting poll has to notice the ready placement soon after the clock
    // resumes, without a new call to show_interestAd().
    const Events running = runFor(0.3);
    EXPECT_EQ(adOps(running, "show"), (std::vector<std::string>{"unityad/interstitial/show"}));
    const Events after = runFor(1.5);
    EXPECT_TRUE(contains(logLines(after), "The unity ad was successfully shown."));
    // The result of an interstitial also reports success, but it must not be counted as a finished
    // rewarded video.
    EXPECT_EQ(rewardsGiven(), 0u);
}

TEST_F(OtherNetworkAdaptersTest, UnityRewardedPollsEveryFrameEvenWithTheClockStopped) {
    // With a latency of 2.0 s the video is not ready after the one second of build(). The 1.2 s
    // run below brings the total to 2.2 s, just past its arrival, while the game clock stands
    // still.
    plan("unityad", "rewarded", planOf(1, 2.0, 1.0));
    build();
    ASSERT_FALSE(unity().is_unityrewardvideo_Available());
    unity().ShowRewardedAd();
    qel::Time::setTimeScale(0);
    const Events events = runFor(1.2);
    EXPECT_EQ(adOps(events, "show"), (std::vector<std::string>{"unityad/rewarded/show"}));
}

TEST_F(OtherNetworkAdaptersTest, UnityRewardOnlyForAFinishedVideo) {
    struct Case {
        const char* line;
        std::size_t rewards;
    };
    // In the same order as rewardedOutcomes below, because each show takes the next outcome: skip,
    // fail, complete. Reordering one list means reordering the other.
    const Case cases[] = {
        {"The unity reward ad was skipped before reaching the end.", 0},
        {"The unity reward ad failed to be shown.", 0},
        {"The unity reward ad was successfully shown.", 1},
    };
    qel::AdPlan p = planOf(1, 0.1, 1.0);
    p.rewardedOutcomes = {qel::RewardOutcome::Skip, qel::RewardOutcome::Fail, qel::RewardOutcome::Complete};
    plan("unityad", "rewarded", p);
    build();
    for (const auto& c : cases) {
        const std::size_t before = rewardsGiven();
        unity().ShowRewardedAd();
        // Two seconds leave room for the video of 1.0 s as well as a load of 0.1 s.
        const Events events = runFor(2);
        EXPECT_TRUE(contains(logLines(events), "HandleRewardResult")) << c.line;
        EXPECT_TRUE(contains(logLines(events), c.line)) << c.line;
        EXPECT_EQ(rewardsGiven() - before, c.rewards) << c.line;
    }
}

TEST_F(OtherNetworkAdaptersTest, UnityBannerFlagOnlyFromACompletedShow) {
    fill("unityad", "banner");
    build();
    auto& banner = *UnityBanner::BannerAds_ins;
    banner.LoadBanner();
    const Events loaded = runFor(0.5);
    EXPECT_TRUE(contains(logLines(loaded), "unityBannerLoad"));
    // A loaded banner is not yet a shown one: the manager's flag waits for the show to complete,
    // whereas unitybannershow below is set as soon as the show is requested.
    EXPECT_FALSE(manager().is_unitybanner);
    banner.ShowUnityBanner();
    EXPECT_TRUE(banner.unitybannershow);
    runFor(1.0);
    EXPECT_TRUE(manager().is_unitybanner);
    banner.HideBanner();
    EXPECT_FALSE(banner.unitybannershow);
    EXPECT_TRUE(contains(logLines(runFor(0.1)), "unityBannerhide"));
    EXPECT_TRUE(manager().is_unitybanner);  // hiding is not a load error
}

TEST_F(OtherNetworkAdaptersTest, UnityBannerLoadErrorClearsTheFlag) {
    build();
    // Set by hand so that the change to false is visible; the default plan never fills, so the
    // load below ends in an error.
    manager().is_unitybanner = true;
    UnityBanner::BannerAds_ins->LoadBanner();
    EXPECT_TRUE(contains(logLines(runFor(0.5)), "unityBannerLoad error"));
    EXPECT_FALSE(manager().is_unitybanner);
}

TEST_F(OtherNetworkAdaptersTest, ChartboostCacheWithAnAdCachedRequestsNothing) {
    fill("chartboost", "interstitial");
    build();
    // Guards the premise: the start-up load has already cached an ad, so the call below finds one
    // and logs its no-request line.
    ASSERT_TRUE(chartboost().is_Chartboost_interestAvailable());
    const Events events = during([&] { chartboost().casheinstertital(); });
    EXPECT_EQ(logLines(events), (std::vector<std::string>{" cache chartboost Called", " NO CACHE"}));
    EXPECT_TRUE(adOps(events).empty());
}

TEST_F(OtherNetworkAdaptersTest, ChartboostCacheWithoutAdRequestsOne) {
    build();
    // Under the default plan nothing is cached after build(), so the same call now takes the other
    // branch. No time runs here, so only the request is recorded and not its failure.
    const Events events = during([&] { chartboost().casheinstertital(); });
    EXPECT_EQ(logLines(events), (std::vector<std::string>{" cache chartboost Called", " cache chartboost CBLocation Default"}));
    EXPECT_EQ(adOps(events), (std::vector<std::string>{"chartboost/interstitial/load"}));
}

TEST_F(OtherNetworkAdaptersTest, ChartboostCompletionGrantsOneRewardWhateverTheAmount) {
    fill("chartboost", "rewarded");
    build();
    ASSERT_TRUE(chartboost().is_Chartboost_VideoAvailable());
    chartboost().showrewardedvideo();
    runFor(1.5);
    EXPECT_EQ(rewardsGiven(), 1u);
    // Straight from the library, with odd amounts: one reward each.
    for (int amount : {0, -5, 1000000}) qel::chartboost::Chartboost::didCompleteRewardedVideo().invoke({}, amount);
    // One reward from the video shown above plus one for each of the amounts 0, -5 and 1000000
    // makes 4; the amount is not used as a multiplier or as a condition.
    EXPECT_EQ(rewardsGiven(), 4u);
}

TEST_F(OtherNetworkAdaptersTest, ChartboostStopsListeningWhenDisabled) {
    build();
    chartboost().setEnabled(false);
    // The callback is static in the library and outlives the component's enabled state. A handler
    // still attached would log a reward here, just as the direct calls in the previous test do.
    qel::chartboost::Chartboost::didCompleteRewardedVideo().invoke({}, 1);
    EXPECT_EQ(rewardsGiven(), 0u);
}

TEST_F(OtherNetworkAdaptersTest, StartAppSwitchedOffMakesNoRequestAndShowsNothing) {
    fill("startapp", "interstitial");
    fill("startapp", "rewarded");
    // Both formats are set to fill, so the switch alone can account for the absence of ads. It is
    // set before build() so that the start-up requests are covered as well.
    HalvornAds::AD_DisableStartApp = true;
    const Events events = during([&] {
        build();
        startApp().request_interstad();
        startApp().show_interestitialad();
        startApp().request_rewardvideoad();
        startApp().show_rewardad();
        harness.runFor(1);
    });
    // Counts over the whole timeline, which includes the loads of build() and not just the four
    // direct calls.
    EXPECT_EQ(qel::Timeline::global().count("ad", {{"network", "startapp"}}), 0u);
    EXPECT_FALSE(startApp().is_interstAvailable);
    (void)events;
}

TEST_F(OtherNetworkAdaptersTest, StartAppFullPageStaysAvailableAfterAShowUntilALoadFails) {
    qel::AdPlan p = planOf(1, 0.1, 1.0);
    // The first outcome serves the start-up load and the second one the reload that the show
    // starts.
    p.outcomes = {qel::AdLoadOutcome::Fill, qel::AdLoadOutcome::NoFill};
    plan("startapp", "interstitial", p);
    build();
    ASSERT_TRUE(startApp().is_interstAvailable);
    const Events shown = during([&] { startApp().show_interestitialad(); });
    EXPECT_EQ(adOps(shown), (std::vector<std::string>{"startapp/interstitial/show", "startapp/interstitial/load"}));
    // Showing does not clear the flag. The reload has not landed yet, and its failure is what
    // clears it in the window below.
    EXPECT_TRUE(startApp().is_interstAvailable);
    const Events later = runFor(1.5);
    EXPECT_FALSE(startApp().is_interstAvailable);
    // The order follows the timing: the reload fails after 0.1 s, while the ad shown for 1.0 s is
    // still up, so the failure is logged before the ad is hidden.
    EXPECT_EQ(logLines(later), (std::vector<std::string>{"Ad Displayed", "Ad failed to receive", "Ad Hidden"}));
}

TEST_F(OtherNetworkAdaptersTest, StartAppRewardedVideoShowsWhenItArrivesEvenAfterTheScreenLeft) {
    // The video arrives 4 s after the request and plays for 1 s. The runs of 2 s and 4 s around
    // the scene change reach 6 s, so both arrival and completion fall in the second one.
    qel::AdPlan p = planOf(1, 4.0, 1.0);
    plan("startapp", "rewarded", p);
    build();
    startApp().request_rewardvideoad();
    harness.runFor(2);
    // The pending request has to survive the scene change; no show call follows, so the video can
    // only start from its own arrival.
    harness.engine().scenes().loadScene(2);  // the player has moved on
    const Events events = runFor(4);
    EXPECT_TRUE(contains(logLines(events), "Ad received reward video"));
    EXPECT_TRUE(contains(logLines(events), "Rewarded Video Completed"));
    EXPECT_EQ(rewardsGiven(), 1u);
    EXPECT_FALSE(startApp().is_videoAvailble);
}

}  // namespace
