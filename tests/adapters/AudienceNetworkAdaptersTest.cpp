// The Audience Network adapters over the sandbox: the three-step id chains, shows that reload, the
// banner's flags and position, the reward of a completed video, and the test panel.

#include "tests/adapters/AdsTest.h"

#include <algorithm>

#include "adapters/AdsFBInterstitialController.h"
#include "adapters/AdsFB_BannerController.h"
#include "adapters/AdsFB_RewardVideoController.h"
#include "adapters/InterstitialAdTest.h"
#include "mediation/AdsUtils.h"
#include "platform/ads/AudienceNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

using namespace adstest;
using QelAdSdk::AdIDs;

namespace {

// The accessors dereference static instance pointers without a check, so a test calls build()
// before it uses one of them.
class AudienceNetworkAdaptersTest : public AdsTest {
protected:
    AdsFBInterstitialController& inter() { return *AdsFBInterstitialController::instance; }
    AdsFB_RewardVideoController& video() { return *AdsFB_RewardVideoController::instance; }
    AdsFB_BannerController& banner() { return *AdsFB_BannerController::instance; }
};

TEST_F(AudienceNetworkAdaptersTest, ChainsWalkThreeIdsAndStop) {
    // Changed before build(), because the start-up load inside build() already walks the chain
    // from this id.
    AdIDs::FBInter_CustomID = std::string();
    const Events events = during([&] {
        build();
        harness.runFor(3);
    });
    EXPECT_EQ(loadUnits(events, "fb", "interstitial"), (std::vector<std::string>{"", "FBInterID", "FBInter_AllID"}));
    EXPECT_TRUE(contains(logLines(events), "Interstitial ad failed to load with error:--:Invalid ad unit"));
    EXPECT_FALSE(inter().isLoaded);
    // check1 and check2 record that the second and third ids have been tried. Both stay set when
    // the chain is used up, which is what ends the retries.
    EXPECT_TRUE(inter().check1);
    EXPECT_TRUE(inter().check2);
    // The rewarded adapter retries on its own code path; it too stops after the third id.
    EXPECT_EQ(loadUnits(events, "fb", "rewarded"),
              (std::vector<std::string>{"FBVideoID_Custom", "FBVideoID", "FBVideoID_All"}));
    // One failure line for each of the three ids; a fourth would mean that the chain had started
    // over by itself.
    EXPECT_EQ(countOf(logLines(events), "RewardedVideo ad failed to load with error: No fill"), 3u);
    EXPECT_FALSE(video().isLoaded);
    EXPECT_TRUE(video().check1);
    EXPECT_TRUE(video().check2);
}

TEST_F(AudienceNetworkAdaptersTest, InterstitialChainPerScreenFamily) {
    struct Case {
        int selector;
        std::vector<std::string> units;
    };
    // The selector picks a family of three ids. 7 belongs to no family of its own and must fall
    // back to the general chain, the same one as 0.
    const Case cases[] = {
        {0, {"FBInter_CustomID", "FBInterID", "FBInter_AllID"}},
        {1, {"FBInterExit_CustomID", "FBInterExitID", "FBInterExit_AllID"}},
        {2, {"FBInterPanel_CustomID", "FBInterPanelID", "FBInterPanel_AllID"}},
        {7, {"FBInter_CustomID", "FBInterID", "FBInter_AllID"}},
    };
    build();
    for (const auto& c : cases) {
        inter().fb_idSelector = c.selector;
        const Events events = during([&] {
            // The chain run before this one ended with both step flags set, yet each case expects
            // its custom id first. LoadInterstitial() therefore has to restart the chain by
            // itself, without help from the caller.
            inter().LoadInterstitial();
            harness.runFor(1);
        });
        EXPECT_EQ(loadUnits(events, "fb", "interstitial"), c.units) << c.selector;
    }
}

TEST_F(AudienceNetworkAdaptersTest, ChainStopsAtTheFirstIdThatFills) {
    qel::AdPlan p = planOf(1);
    // Listed outcomes are used up first, one per load; after that the fill probability of 1
    // decides. The custom id thus fails, FBInterID fills, and FBInter_AllID must not be requested.
    p.outcomes = {qel::AdLoadOutcome::NoFill};
    plan("fb", "interstitial", p);
    const Events events = during([&] { build(); });
    EXPECT_EQ(loadUnits(events, "fb", "interstitial"), (std::vector<std::string>{"FBInter_CustomID", "FBInterID"}));
    EXPECT_TRUE(inter().isLoaded);
    EXPECT_FALSE(inter().check1);  // a load resets the chain
    EXPECT_FALSE(inter().check2);
    EXPECT_TRUE(contains(logLines(events), "Interstitial ad failed to load with error:-FBInter_CustomID-:No fill"));
}

TEST_F(AudienceNetworkAdaptersTest, ShowWithoutAdStartsAFreshLoadAndShowsNothing) {
    build();
    // Sets the state of a used-up chain, so that the custom id expected below proves that a show
    // without an ad goes back to the first step.
    inter().check1 = inter().check2 = true;
    // No time runs inside this window, so it holds only what the call did at once: the old object
    // is destroyed before the new load, and no failure has yet moved the chain on.
    const Events events = during([&] { inter().ShowInterstitial(); });
    EXPECT_EQ(adOps(events), (std::vector<std::string>{"fb/interstitial/destroy", "fb/interstitial/load"}));
    EXPECT_EQ(loadUnits(events, "fb", "interstitial"), (std::vector<std::string>{"FBInter_CustomID"}));
    EXPECT_FALSE(contains(logLines(events), "show fb interestitial"));
}

TEST_F(AudienceNetworkAdaptersTest, SelectorChangeTakesEffectAtTheNextLoad) {
    fill("fb", "interstitial");
    build();
    ASSERT_TRUE(inter().isLoaded);
    inter().fb_idSelector = 2;
    // The show and the reload both happen within this one call. The new load cannot land before
    // time runs, which is why isLoaded is false afterwards although the plan fills every request.
    const Events events = during([&] { inter().ShowInterstitial(); });
    // The ad loaded for the general family is shown; the reload already uses the panel chain.
    const auto shows = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.str("op") == "show"; });
    ASSERT_NE(shows, events.end());
    EXPECT_EQ(shows->str("unit"), "FBInter_CustomID");
    EXPECT_EQ(loadUnits(events, "fb", "interstitial"), (std::vector<std::string>{"FBInterPanel_CustomID"}));
    EXPECT_FALSE(inter().isLoaded);
    EXPECT_TRUE(qel::AdSandbox::isShowing("fb", "interstitial"));  // disposing the object leaves its screen up
}

TEST_F(AudienceNetworkAdaptersTest, RewardedVideoChainAndRewardPerCompletion) {
    qel::AdPlan p = planOf(1, 0.1, 1.0);
    // The two failures push the chain to its third id, which fills by probability. The reward
    // outcomes are a separate list used up by shows: the first video is skipped and the second one
    // is completed.
    p.outcomes = {qel::AdLoadOutcome::NoFill, qel::AdLoadOutcome::NoFill};
    p.rewardedOutcomes = {qel::RewardOutcome::Skip, qel::RewardOutcome::Complete};
    plan("fb", "rewarded", p);
    const Events start = during([&] { build(); });
    EXPECT_EQ(loadUnits(start, "fb", "rewarded"), (std::vector<std::string>{"FBVideoID_Custom", "FBVideoID", "FBVideoID_All"}));
    ASSERT_TRUE(video().isLoaded);
    // Unlike the interstitial, a loaded video leaves the chain's steps as they were.
    EXPECT_TRUE(video().check1);
    EXPECT_TRUE(video().check2);

    video().ShowRewardedVideo();  // skipped: closes early, no reward
    // The flag drops at the show itself and not at the close, so an ad that is on screen no longer
    // counts as loaded.
    EXPECT_FALSE(video().isLoaded);
    const Events skipped = runFor(1.5);
    EXPECT_TRUE(contains(logLines(skipped), "RewardedVideo ad Close"));
    EXPECT_EQ(rewardsGiven(), 0u);

    // Both listed no-fills are used up by now, so this load fills whichever id it starts from. The
    // half second that follows covers the latency of 0.1 s.
    video().LoadRewardedVideo();
    harness.runFor(0.5);
    video().ShowRewardedVideo();
    const Events completed = runFor(1.5);
    EXPECT_EQ(rewardsGiven(), 1u);
    EXPECT_TRUE(contains(logLines(completed), "RewardedVideo ad complete"));
}

// A second load while a video is on screen (the watch-video button pressed again, the manager's cascade,
// a direct reload) replaces the adapter's object; the video on screen must still be heard to its end.
TEST_F(AudienceNetworkAdaptersTest, VideoReplacedWhileOnScreenStillEndsAndIsThenReleased) {
    struct Case {
        const char* name;
        qel::RewardOutcome outcome;
        std::function<void()> secondLoad;
        int rewards;
    };
    int rewards = 0;
    // Acts as the watch-video button. Earlier listeners are removed before the new one is added,
    // so two presses for one video still raise the counter by 1 and not by 2.
    auto press = [&] {
        manager().removeall_rewardevent();
        AdsMainManagerController::videocomplete.add([&rewards] { ++rewards; });
        manager().loadReward_VideoAd();
    };
    // The first three cases differ in the route by which the second load arrives; the last one
    // repeats the button press with a skipped video, which must close without a reward.
    const Case cases[] = {
        {"second press", qel::RewardOutcome::Complete, press, 1},
        {"cascade reload", qel::RewardOutcome::Complete, [&] { manager().Request_RewardedVideoAd(); }, 1},
        {"direct reload", qel::RewardOutcome::Complete, [&] { video().loadrewardedvideo(); }, 1},
        {"skipped", qel::RewardOutcome::Skip, press, 0},
    };
    qel::AdPlan p = planOf(1, 0.1, 1.0);
    // Shows take these outcomes in order, so the list follows the order of the cases. That holds
    // only while each case shows exactly one video; an extra show would shift the outcomes of the
    // later cases.
    for (const auto& c : cases) p.rewardedOutcomes.push_back(c.outcome);
    plan("fb", "rewarded", p);
    QelAdSdk::HalvornAds::VideoAd_RoundRobin = true;
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets the pending load land: the start-up load for the first case, and the second load of
        // the previous case for the others.
        harness.runFor(0.5);
        ASSERT_TRUE(video().isLoaded);
        rewards = 0;
        const std::size_t givenBefore = rewardsGiven();
        // A weak reference, because a shared one held by the test would keep the replaced object
        // alive and expired() below could never become true.
        const std::weak_ptr<qel::audience::RewardedVideoAd> shown = video().rewardedVideoAd;
        press();
        ASSERT_TRUE(qel::AdSandbox::isShowing("fb", "rewarded"));
        c.secondLoad();
        // Confirms that the adapter now holds another object, so the events that follow come from
        // a video the adapter no longer keeps in its own field.
        ASSERT_NE(video().rewardedVideoAd, shown.lock());
        const Events events = runFor(1.5);
        EXPECT_EQ(rewards, c.rewards);
        // rewardsGiven() counts over the whole run, so only the difference belongs to this case.
        // The listener's counter above was set back to 0 instead.
        EXPECT_EQ(rewardsGiven() - givenBefore, static_cast<std::size_t>(c.rewards));
        EXPECT_EQ(countOf(logLines(events), "RewardedVideo ad complete"), static_cast<std::size_t>(c.rewards));
        // A completed and a skipped video both close once. Zero would mean that the replaced
        // object was dropped too early, and two that a close was heard twice.
        EXPECT_EQ(countOf(logLines(events), "RewardedVideo ad Close"), 1u);
        EXPECT_TRUE(shown.expired());  // let go once closed
    }
}

TEST_F(AudienceNetworkAdaptersTest, RewardedShowWithoutVideoLoadsFromTheFirstStep) {
    build();
    // As with the interstitial, a used-up chain is set up so that the expected custom id can only
    // come from a restart at the first step.
    video().check1 = video().check2 = true;
    const Events events = during([&] { video().ShowRewardedVideo(); });
    EXPECT_EQ(loadUnits(events, "fb", "rewarded"), (std::vector<std::string>{"FBVideoID_Custom"}));
    EXPECT_EQ(adOps(events, "show").size(), 0u);
}

TEST_F(AudienceNetworkAdaptersTest, BannerShowBeforeLoadDoesNothing) {
    // The default plan never fills, so the start-up banner load has failed by the end of build()
    // and the manager's flag is still false.
    build();
    ASSERT_FALSE(manager().is_facebookbaner);
    const Events events = during([&] { banner().showBanner(); });
    EXPECT_FALSE(banner().is_fb_bannershow);
    EXPECT_TRUE(adOps(events).empty());
}

TEST_F(AudienceNetworkAdaptersTest, BannerPositionAtEachEdge) {
    struct Case {
        AdsUtils::BannerPosition edge;
        int heightPixels;
        double pixelsPerUnit;
        double y;
    };
    // y is in screen units from the top. At the bottom edge 1920 / 3.0 and 1280 / 2.0 both give
    // 640, and 590 lies 50 units above that; at the top edge y is 0 whatever the screen.
    const Case cases[] = {
        {AdsUtils::BannerPosition::BOTTOM, 1920, 3.0, 590},
        {AdsUtils::BannerPosition::BOTTOM, 1280, 2.0, 590},
        {AdsUtils::BannerPosition::TOP, 1920, 3.0, 0},
    };
    fill("fb", "banner");
    build();
    ASSERT_TRUE(manager().is_facebookbaner);
    for (const auto& c : cases) {
        // The same loaded banner is shown again for each case, so screen size and edge have to be
        // set before showBanner(), which works out the position anew on each call.
        qel::AdSandbox::setScreen(c.heightPixels, c.pixelsPerUnit);
        AdsUtils::instance->GameBannerPositionObj = c.edge;
        banner().showBanner();
        EXPECT_TRUE(banner().is_fb_bannershow);
        EXPECT_TRUE(banner().adView->isVisible());
        EXPECT_DOUBLE_EQ(banner().adView->shownAt(), c.y) << c.heightPixels;
    }
}

TEST_F(AudienceNetworkAdaptersTest, DestroyClearsBothFlagsOnlyWhenABannerLoaded) {
    build();
    banner().is_fb_bannershow = true;  // as if shown, but nothing loaded
    const Events nothing = during([&] { banner().DestroyBanner(); });
    // The manager's is_facebookbaner decides, not the banner's own show flag: while it is false,
    // DestroyBanner() leaves the view and even a set is_fb_bannershow alone.
    EXPECT_TRUE(adOps(nothing).empty());
    EXPECT_TRUE(banner().is_fb_bannershow);

    // Plans can change after build(); the next load request uses the new one.
    fill("fb", "banner");
    banner().loadbanner();
    harness.runFor(0.5);
    ASSERT_TRUE(manager().is_facebookbaner);
    banner().showBanner();
    banner().DestroyBanner();
    EXPECT_FALSE(banner().is_fb_bannershow);
    EXPECT_FALSE(manager().is_facebookbaner);
    // The disposed view stays reachable through adView after DestroyBanner(), so a pointer that is
    // not null does not mean that there is a usable banner.
    EXPECT_TRUE(banner().adView->isDisposed());
}

TEST_F(AudienceNetworkAdaptersTest, LoadBannerOnlyWhileTheManagerHasNone) {
    fill("fb", "banner");
    build();
    ASSERT_TRUE(manager().is_facebookbaner);
    // The manager's flag is true here, so loadbanner() must return without any ad call; a second
    // request would replace a banner that is already loaded.
    const Events events = during([&] { banner().loadbanner(); });
    EXPECT_TRUE(adOps(events).empty());
}

TEST_F(AudienceNetworkAdaptersTest, BannerFailureClearsTheManagerFlag) {
    build();
    manager().is_facebookbaner = false;
    const Events events = during([&] {
        banner().LoadBanner();
        harness.runFor(0.5);
    });
    EXPECT_FALSE(manager().is_facebookbaner);
    EXPECT_TRUE(contains(logLines(events), "Ad view failed to load with error: No fill"));
}

TEST_F(AudienceNetworkAdaptersTest, TestPanelStatusFollowsTheAd) {
    // The panel works without the ad-manager object, so this test creates it directly and does not
    // call build().
    auto& panel = harness.engine().create("panel").addComponent<InterstitialAdTest>();
    panel.ShowInterstitial();
    EXPECT_EQ(panel.statusLabel, "Ad not loaded. Click load to request an ad.");
    plan("fb", "interstitial", planOf(0));
    panel.LoadInterstitial();
    // Checked before any time runs: the label changes inside the call, and the result replaces it
    // only when the load lands.
    EXPECT_EQ(panel.statusLabel, "Loading interstitial ad...");
    harness.runFor(0.5);
    EXPECT_EQ(panel.statusLabel, "Interstitial ad failed to load. Check console for details.");

    fill("fb", "interstitial");
    panel.LoadInterstitial();
    harness.runFor(0.5);
    EXPECT_EQ(panel.statusLabel, "Ad loaded. Click show to present!");
    panel.ShowInterstitial();
    EXPECT_EQ(panel.statusLabel, "");
    EXPECT_FALSE(panel.isLoaded);
    // The activity ending without a close is reported; after a close it is not.
    const auto activityDestroyed = [&] {
        // Raises the callback by hand on the panel's current ad object and returns just the lines
        // logged by that call.
        return logLines(during([&] { panel.interstitialAd->interstitialAdActivityDestroyed(); }));
    };
    // The ad is still on screen here and didClose is not yet set, so the end of the activity
    // counts as a missing close.
    EXPECT_EQ(activityDestroyed(),
              (std::vector<std::string>{"Interstitial activity destroyed without being closed first.",
                                        "Game should resume."}));
    // The show lasts 1.0 s, so its close falls within this window. It sets didClose, and that
    // silences the same callback when it is raised again below.
    const Events closed = runFor(1.5);
    EXPECT_TRUE(panel.didClose);
    EXPECT_TRUE(contains(logLines(closed), "Interstitial ad did close."));
    EXPECT_TRUE(panel.interstitialAd->isDisposed());
    EXPECT_TRUE(activityDestroyed().empty());
}

TEST_F(AudienceNetworkAdaptersTest, TestPanelHearsTheCloseOfAnAdReplacedOnScreen) {
    auto& panel = harness.engine().create("panel").addComponent<InterstitialAdTest>();
    fill("fb", "interstitial");
    panel.LoadInterstitial();
    harness.runFor(0.5);
    panel.ShowInterstitial();
    // Held weakly so that the test does not itself keep the first ad alive past its close.
    const std::weak_ptr<qel::audience::InterstitialAd> shown = panel.interstitialAd;
    panel.LoadInterstitial();  // pressed again while the ad is up
    const Events events = runFor(1.5);
    EXPECT_TRUE(contains(logLines(events), "Interstitial ad did close."));
    EXPECT_TRUE(panel.didClose);
    EXPECT_TRUE(shown.expired());
    // The second load lands after 0.1 s, while the first ad closes only after about 1 s. The late
    // close of the old ad must therefore leave the flag of the new one alone.
    EXPECT_TRUE(panel.isLoaded);  // the second load landed meanwhile
}

}  // namespace
