// What each sandbox network does on its own: Unity Ads loading its placements, Chartboost's automatic
// caching, StartApp's one loaded ad and splash, AppLovin's messages by object name, IronSource's
// rewarded availability.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdSandbox.h"
#include "platform/ads/AppLovin.h"
#include "platform/ads/Chartboost.h"
#include "platform/ads/IronSource.h"
#include "platform/ads/StartApp.h"
#include "platform/ads/UnityAds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Timeline.h"
#include "tests/support/EngineHarness.h"

using namespace qel;

namespace {

// Most tests below wait 0.3 seconds for a load, which covers the default latency of 0.2, and need
// a little over one second to see a show end.
AdPlan planOf(double fill, double latency = 0.2, double showSeconds = 1.0) {
    AdPlan p;
    p.fillProbability = fill;
    p.latency = latency;
    p.showSeconds = showSeconds;
    return p;
}

TEST(UnityAdsSandboxTest, PlacementsLoadAfterInitialiseAndRetryAfterNoFill) {
    qeltest::EngineHarness h;
    AdPlan p = planOf(1.0);
    // The list holds a single NoFill, so the first load of this pair fails and any later one falls
    // to the probability of 1.0 and fills.
    p.outcomes = {AdLoadOutcome::NoFill};
    AdSandbox::setPlan("unityad", "interstitial", p);
    AdSandbox::setPlan("unityad", "rewarded", planOf(1.0));
    EXPECT_FALSE(unityads::Advertisement::IsReady("video"));
    unityads::Advertisement::Initialize("game", false);
    EXPECT_FALSE(unityads::Advertisement::IsReady("rewardedVideo"));
    // Both placements have had their first outcome by now: the rewarded one filled, while "video"
    // used up the NoFill.
    h.runFor(0.3);
    EXPECT_TRUE(unityads::Advertisement::IsReady("rewardedVideo"));
    EXPECT_FALSE(unityads::Advertisement::IsReady("video"));
    // No call asks for another load. The wait leaves room for the automatic retry's own delay and
    // for the 0.2 seconds of latency after it.
    h.runFor(5.5);
    EXPECT_TRUE(unityads::Advertisement::IsReady("video"));
}

TEST(UnityAdsSandboxTest, UnsupportedDeviceNeverGetsReady) {
    qeltest::EngineHarness h;
    AdSandbox::setPlan("unityad", "interstitial", planOf(1.0));
    AdSandbox::setUnityAdsSupported(false);
    unityads::Advertisement::Initialize("game", false);
    h.runFor(2);
    EXPECT_FALSE(unityads::Advertisement::IsReady("video"));
    // An unsupported device doesn't even start a load, as a request would have left an "ad" event
    // on the timeline.
    EXPECT_EQ(Timeline::global().count("ad"), 0u);
}

TEST(UnityAdsSandboxTest, ShowReportsItsResultAfterCloseAndReloads) {
    qeltest::EngineHarness h;
    AdPlan p = planOf(1.0);
    // The plan's reward outcome decides the result passed to Show's callback for this pair too,
    // although its format is "interstitial".
    p.rewarded = RewardOutcome::Skip;
    AdSandbox::setPlan("unityad", "interstitial", p);
    unityads::Advertisement::Initialize("game", false);
    h.runFor(0.3);
    std::vector<unityads::ShowResult> results;
    auto content = unityads::Monetization::GetPlacementContent("video");
    ASSERT_TRUE(content.showable());
    content.Show([&](unityads::ShowResult r) { results.push_back(r); });
    // Showing uses up the loaded ad, so the placement stops being ready at once, without waiting
    // for a frame.
    EXPECT_FALSE(unityads::Advertisement::IsReady("video"));
    h.runFor(0.5);
    EXPECT_TRUE(results.empty());  // still on screen
    // This brings the time since Show to 1.1 seconds, just past the show time of 1.0, so the
    // callback has run.
    h.runFor(0.6);
    EXPECT_EQ(results, (std::vector<unityads::ShowResult>{unityads::ShowResult::Skipped}));
    // A reload begun at the close would need until about 1.2 seconds. To be ready at 1.1 it has to
    // start earlier, while the ad is still on screen.
    EXPECT_TRUE(unityads::Advertisement::IsReady("video"));
}

TEST(ChartboostSandboxTest, AutomaticCachingRefillsAfterAShow) {
    for (bool autoCache : {false, true}) {
        qeltest::EngineHarness h;
        AdSandbox::setPlan("chartboost", "interstitial", planOf(1.0));
        // The flag is set in both rounds and not left to a default, so each outcome below can be
        // put down to this setting.
        chartboost::Chartboost::setAutoCacheAds(autoCache);
        chartboost::Chartboost::cacheInterstitial(chartboost::CBLocation::Default);
        h.runFor(0.3);
        ASSERT_TRUE(chartboost::Chartboost::hasInterstitial(chartboost::CBLocation::Default));
        chartboost::Chartboost::showInterstitial(chartboost::CBLocation::Default);
        EXPECT_FALSE(chartboost::Chartboost::hasInterstitial(chartboost::CBLocation::Default));
        // The show lasts 1.0 seconds and a fresh load takes 0.2, so 1.5 is enough for a refill
        // even if it starts only at the close.
        h.runFor(1.5);
        EXPECT_EQ(chartboost::Chartboost::hasInterstitial(chartboost::CBLocation::Default), autoCache) << autoCache;
    }
}

// One instance listens to both loads of the test below, so its counters add up the outcomes of the
// two.
struct CountingLoad : startapp::IAdEventListener {
    int received = 0, failed = 0;
    void onReceiveAd() override { ++received; }
    void onFailedToReceiveAd() override { ++failed; }
};

TEST(StartAppSandboxTest, ShowsTheAdWhoseLoadCompletedLast) {
    qeltest::EngineHarness h;
    // The latencies decide which load finishes last: the full-page ad arrives at 0.2 seconds and
    // the rewarded one at 0.4, so the second replaces the first.
    AdSandbox::setPlan("startapp", "interstitial", planOf(1.0, 0.2));
    AdSandbox::setPlan("startapp", "rewarded", planOf(1.0, 0.4));
    auto listener = std::make_shared<CountingLoad>();
    // With nothing loaded, showAd answers false and is not an error.
    EXPECT_FALSE(startapp::StartAppWrapper::showAd());
    startapp::StartAppWrapper::loadAd(startapp::AdType::FULLPAGE, listener);
    startapp::StartAppWrapper::loadAd(startapp::AdType::REWARDED_VIDEO, listener);
    h.runFor(0.5);
    EXPECT_EQ(listener->received, 2);
    EXPECT_TRUE(startapp::StartAppWrapper::showAd());
    EXPECT_TRUE(AdSandbox::isShowing("startapp", "rewarded"));
    // Only one loaded ad is kept. The full-page ad was replaced and not queued, so after this show
    // nothing remains.
    EXPECT_FALSE(startapp::StartAppWrapper::hasLoadedAd());
}

TEST(StartAppSandboxTest, SplashShowsOnlyWhenItFills) {
    for (double fill : {0.0, 1.0}) {
        qeltest::EngineHarness h;
        AdSandbox::setPlan("startapp", "splash", planOf(fill, 0.2, 2.0));
        startapp::StartAppWrapper::showSplash();
        // showSplash makes the load itself and shows the ad when it fills. At 0.3 seconds the load
        // has completed, and a filled splash still has most of its 2.0 seconds left.
        h.runFor(0.3);
        EXPECT_EQ(AdSandbox::isShowing("startapp", "splash"), fill > 0) << fill;
    }
}

// Keeps the messages in order of arrival, so a test can compare the whole list and notice extra
// ones.
struct Receiver : Component, applovin::AppLovinEventReceiver {
    std::vector<std::string> events;
    void onAppLovinEventReceived(const std::string& ev) override { events.push_back(ev); }
};

TEST(AppLovinSandboxTest, MessagesReachTheObjectRegisteredByName) {
    qeltest::EngineHarness h;
    AdSandbox::setPlan("applovin", "banner", planOf(1.0));
    AdSandbox::setPlan("applovin", "interstitial", planOf(0.0));
    auto& named = Engine::instance().create("Receiver").addComponent<Receiver>();
    // This object carries the same component as the first and differs only in name, so a message
    // sent to every receiver would show up here.
    auto& other = Engine::instance().create("Other").addComponent<Receiver>();
    applovin::AppLovin::SetUnityAdListener("Receiver");
    applovin::AppLovin::LoadBanner();
    applovin::AppLovin::PreloadInterstitial();
    h.runFor(0.3);
    // Both loads have the same latency, so their messages come in the order of the calls: the
    // banner fills and the interstitial, with a probability of 0.0, fails.
    EXPECT_EQ(named.events, (std::vector<std::string>{"LOADED", "LOADINTERFAILED"}));
    EXPECT_TRUE(other.events.empty());
    EXPECT_FALSE(applovin::AppLovin::isBannerVisible());  // loaded, not shown
    applovin::AppLovin::ShowAd(applovin::AppLovin::AD_POSITION_CENTER, applovin::AppLovin::AD_POSITION_TOP);
    EXPECT_TRUE(applovin::AppLovin::isBannerVisible());
}

TEST(AppLovinSandboxTest, MessagesToAMissingObjectAreDropped) {
    qeltest::EngineHarness h;
    AdSandbox::setPlan("applovin", "banner", planOf(1.0));
    applovin::AppLovin::SetUnityAdListener("Nobody");
    applovin::AppLovin::LoadBanner();
    h.runFor(0.3);
    // The missing listener loses only the message: the load itself still completes and is
    // recorded.
    EXPECT_EQ(Timeline::global().count("ad", {{"network", "applovin"}, {"op", "loaded"}}), 1u);
}

TEST(IronSourceSandboxTest, RewardedAvailabilityFollowsInitAndShows) {
    qeltest::EngineHarness h;
    AdSandbox::setPlan("ironsource", "rewarded", planOf(1.0, 0.2, 0.5));
    std::vector<bool> changes;
    int rewards = 0;
    ironsource::IronSourceEvents::onRewardedVideoAvailabilityChangedEvent().add([&](bool a) { changes.push_back(a); });
    ironsource::IronSourceEvents::onRewardedVideoAdRewardedEvent().add([&](ironsource::IronSourcePlacement) { ++rewards; });
    auto& agent = ironsource::Agent();
    EXPECT_FALSE(agent.isRewardedVideoAvailable());
    // init alone starts the first rewarded load; the test makes no load call.
    agent.init("key");
    h.runFor(0.3);
    ASSERT_TRUE(agent.isRewardedVideoAvailable());
    agent.showRewardedVideo();
    // The query changes at once, while the matching event is still waiting. Code that listens only
    // to events learns of it a frame or more later.
    EXPECT_FALSE(agent.isRewardedVideoAvailable());
    EXPECT_EQ(changes, (std::vector<bool>{true}));  // the change is heard in a later frame
    // The ad closes after 0.5 seconds and the reload takes 0.2, so one second covers both and the
    // third change is heard.
    h.runFor(1.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));  // reloaded after the close
}

}  // namespace
