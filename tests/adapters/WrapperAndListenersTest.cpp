// The AppLovin wrapper and the IronSource listeners over the sandbox: start-up calls, banner readiness
// from the library's text events, reward texts, and the listeners' log lines.

#include "tests/adapters/AdsTest.h"

#include "mediation/AdsUtils.h"
#include "mediation/ApplovinMainMenu.h"
#include "platform/ads/AppLovin.h"
#include "platform/ads/IronSource.h"

using namespace adstest;
using qel::applovin::AppLovin;

namespace {

class WrapperAndListenersTest : public AdsTest {
protected:
    // Follows the static instance pointer, so the component has to exist before a test calls this.
    // The tests that use it call build() first.
    ApplovinMainMenu& wrapper() { return *ApplovinMainMenu::ApplovinMainMenu_ins; }
};

TEST_F(WrapperAndListenersTest, StartInitialisesAndPreloadsEveryKind) {
    // The build happens inside during(), so the start-up calls and their answers land in the
    // captured events. No ad is filled beforehand, which is why the log is expected to hold
    // LOADFAILED further down.
    const Events events = during([&] { build(); });
    EXPECT_EQ(AppLovin::testAdsSetting(), "false");
    // The library is given its listener as an object name, so this must be the name of the object
    // that carries the wrapper.
    EXPECT_EQ(AppLovin::listenerName(), wrapper().gameObject().name());
    const auto ops = adOps(events, "load");
    for (const char* kind : {"applovin/interstitial/load", "applovin/rewarded/load", "applovin/banner/load"})
        EXPECT_TRUE(contains(ops, kind)) << kind;
    // The library's events come back to the wrapper and are logged.
    EXPECT_TRUE(contains(logLines(events), "LOADFAILED"));
    // Preloading a banner is not a request to show it, so the flag stays down until ShowBanner or
    // a test raises it.
    EXPECT_FALSE(wrapper().bannershow);
}

TEST_F(WrapperAndListenersTest, WithoutAKeyTheLibraryIsNotSetUpButStillPreloads) {
    // With a banner filled the load would end in LOADED if a receiver existed. Without this the
    // last check would hold even with a receiver in place.
    fill("applovin", "banner");
    const Events events = during([&] {
        // Adds the component by hand instead of calling build(), so it starts with neither a key
        // nor a registered listener.
        harness.engine().create("applovin").addComponent<ApplovinMainMenu>();
        // Gives the preloads time to be answered, so that a missing log line means no receiver and
        // not an answer still on its way.
        harness.runFor(1.0);
    });
    EXPECT_EQ(AppLovin::testAdsSetting(), "");
    EXPECT_EQ(AppLovin::listenerName(), "");
    const auto ops = adOps(events, "load");
    for (const char* kind : {"applovin/interstitial/load", "applovin/rewarded/load"})
        EXPECT_TRUE(contains(ops, kind)) << kind;
    // No receiver is registered, so the library's events reach nobody.
    EXPECT_FALSE(contains(logLines(events), "LOADED"));
}

TEST_F(WrapperAndListenersTest, BannerLoadedInTheBackgroundSetsTheFlagAndStaysHidden) {
    // The fill has to come before build(), because the banner is already requested during
    // start-up.
    fill("applovin", "banner");
    const Events events = during([&] { build(); });
    EXPECT_TRUE(manager().is_ApLovinbaner);
    EXPECT_TRUE(contains(logLines(events), "hide applovin banner ad"));
    EXPECT_FALSE(AppLovin::isBannerVisible());

    // The position is set before the call because ShowBanner reads it at that moment. The second
    // call below moves the banner from top to bottom without hiding it in between.
    AdsUtils::instance->GameBannerPositionObj = AdsUtils::BannerPosition::TOP;
    wrapper().ShowBanner();
    EXPECT_TRUE(wrapper().bannershow);
    EXPECT_TRUE(AppLovin::isBannerVisible());
    EXPECT_EQ(AppLovin::bannerX(), AppLovin::AD_POSITION_CENTER);
    EXPECT_EQ(AppLovin::bannerY(), AppLovin::AD_POSITION_TOP);
    AdsUtils::instance->GameBannerPositionObj = AdsUtils::BannerPosition::BOTTOM;
    wrapper().ShowBanner();
    EXPECT_EQ(AppLovin::bannerY(), AppLovin::AD_POSITION_BOTTOM);
}

TEST_F(WrapperAndListenersTest, BannerEventsSetAndClearTheFlag) {
    build();
    // LOADEDINTER begins with the same letters as LOADED but must not count as a banner, so the
    // event text cannot be matched by its beginning alone.
    const std::pair<const char*, bool> cases[] = {{"LOADED", true}, {"LOADFAILED", false}, {"LOADEDINTER", false}};
    for (const auto& [ev, flag] : cases) {
        // Starting from false means that a true afterwards can only come from the event just sent.
        manager().is_ApLovinbaner = false;
        wrapper().onAppLovinEventReceived(ev);
        EXPECT_EQ(manager().is_ApLovinbaner, flag) << ev;
    }
    // Once a banner is meant to be on screen, a fresh load is not hidden.
    wrapper().bannershow = true;
    // The whole list is compared, so a "hide applovin banner ad" line after LOADED would fail
    // here.
    const Events events = during([&] { wrapper().onAppLovinEventReceived("LOADED"); });
    EXPECT_EQ(logLines(events), (std::vector<std::string>{"LOADED"}));
}

TEST_F(WrapperAndListenersTest, RewardTexts) {
    build();
    // The text is split at the bars into event, amount and currency. "REWARDAPPROVEDINFO|2.5|gems"
    // gives 2.5 and gems, and a whole amount is written without decimals. With fewer than three
    // parts only the raw event is logged, and an amount that is not a number is reported with its
    // text.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"REWARDAPPROVEDINFO|10|coins", {"REWARDAPPROVEDINFO|10|coins", "Rewarded 10 coins"}},
        {"REWARDAPPROVEDINFO|2.5|gems", {"REWARDAPPROVEDINFO|2.5|gems", "Rewarded 2.5 gems"}},
        {"REWARDAPPROVEDINFO|lots|coins", {"REWARDAPPROVEDINFO|lots|coins", "Rewarded amount not a number: lots"}},
        {"REWARDAPPROVEDINFO", {"REWARDAPPROVEDINFO"}},
        {"REWARDAPPROVEDINFO|10", {"REWARDAPPROVEDINFO|10"}},
        {"REWARDREJECTED", {"REWARDREJECTED"}},
    };
    for (const auto& [ev, lines] : cases) {
        const Events events = during([&] { wrapper().onAppLovinEventReceived(ev); });
        EXPECT_EQ(logLines(events), lines) << ev;
    }
    // The wrapper merely logs these events; no reward may reach the game through them.
    EXPECT_EQ(rewardsGiven(), 0u);
}

TEST_F(WrapperAndListenersTest, ShowInterstitialOnlyWhenPreloaded) {
    // Nothing is filled yet, so the preload made at start-up leaves no interstitial to show. The
    // call still logs its line but must not reach the library as a show.
    build();
    const Events none = during([&] { wrapper().ShowInterstitial(); });
    EXPECT_EQ(logLines(none), (std::vector<std::string>{"Showing interstitial ad"}));
    EXPECT_TRUE(adOps(none).empty());

    // This fill comes after the start-up preload has been answered, so a new preload is needed,
    // and then half a second for it to finish.
    fill("applovin", "interstitial");
    AppLovin::PreloadInterstitial();
    harness.runFor(0.5);
    const Events shown = during([&] { wrapper().ShowInterstitial(); });
    EXPECT_EQ(adOps(shown), (std::vector<std::string>{"applovin/interstitial/show"}));
}

TEST_F(WrapperAndListenersTest, RewardedInterstitialLogsItsReward) {
    // Filled before build() so that the start-up preload succeeds; the readiness assertion stops
    // the test early if it did not.
    fill("applovin", "rewarded");
    build();
    ASSERT_TRUE(AppLovin::IsIncentInterstitialReady());
    wrapper().ShowRewardedInterstitial();
    // The reward comes some time after the show call, so the clock has to run on before the log is
    // read.
    const Events events = runFor(1.5);
    EXPECT_TRUE(contains(logLines(events), "Rewarded 10 coins"));
}

TEST_F(WrapperAndListenersTest, IronSourceListenersLogTheLibraryEvents) {
    fill("ironsource", "interstitial");
    fill("ironsource", "rewarded");
    // The agent is initialised before the listeners are built, so their first request and the
    // availability event fall within the captured start-up.
    qel::ironsource::Agent().init("key");
    const Events started = during([&] { build(); });
    // The interstitial listener asks for the first interstitial when it starts.
    EXPECT_EQ(countOf(adOps(started), "ironsource/interstitial/load"), 1u);
    EXPECT_TRUE(contains(logLines(started), "I got InterstitialAdReadyEvent"));
    EXPECT_TRUE(contains(logLines(started), "I got RewardedVideoAvailabilityChangedEvent, value = True"));

    // The show call itself is outside the captured span; the reward and close events arrive while
    // the clock runs on below.
    qel::ironsource::Agent().showRewardedVideo();
    const Events shown = runFor(1.5);
    EXPECT_TRUE(contains(logLines(shown), "I got RewardedVideoAdRewardedEvent, amount = 1 name = Virtual Item"));
    EXPECT_TRUE(contains(logLines(shown), "I got RewardedVideoAdClosedEvent"));
}

}  // namespace
