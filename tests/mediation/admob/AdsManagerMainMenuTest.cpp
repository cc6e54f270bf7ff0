// The AdMob adapter over the sandbox: the banner kinds and their handlers, the interstitial unit
// chain, the rewarded video's handlers attached once, the AdmobFill gate, and the hand-over of a
// failed big banner to the native panel.

#include "tests/adapters/AdsTest.h"

#include "mediation/AdsManagerMainMenu.h"
#include "mediation/AdsUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "promo/NativeAdPanelLink.h"

using namespace adstest;
using QelAdSdk::HalvornAds;
using qel::admob::AdPosition;

namespace {

// Drives the AdMob adapter directly and checks three things against each other: the operations on
// the timeline, the adapter's flags and the state of its views. Views are static members while the
// readiness flags belong to the instance, and loads answer only as the clock runs, so tests
// advance time before they read a flag. Start-up loads begin in build(), which is why plans and
// the AdmobFill gate are set before it when they should affect start-up. Formats without a fill
// plan fail to load, which the failure tests rely on.
class AdsManagerMainMenuTest : public AdsTest {
protected:
    // Reads the static instance at each use, so after a new run and build() it gives the new
    // adapter and not the old one.
    AdsManagerMainMenu& admob() { return *AdsManagerMainMenu::instance; }
};

// The least a native panel does: remembers which fallback it was asked for.
class MinimalPanel : public NativeAdPanelLink {
public:
    int gifs = 0;
    // Raised only after the wait in ReadyToNative() is over, so a routine cut short leaves it at
    // 0.
    int readyRuns = 0;
    // Registers the panel as soon as the component is added; the adapter reaches it through this
    // static link and not through a parameter.
    void awake() override { current = this; }
    void showGif() override { ++gifs; }
    void showfbNative() override {}
    qel::Routine ReadyToNative() override {
        co_await qel::WaitForSecondsRealtime{2};
        ++readyRuns;
    }
};

TEST_F(AdsManagerMainMenuTest, StartLoadsVideoInterstitialAndStandardBanner) {
    // build() runs inside during() because the loads under test are the ones it starts.
    const Events events = during([&] { build(); });
    EXPECT_EQ(loadUnits(events, "admob", "rewarded"), (std::vector<std::string>{"AdmobVideoID"}));
    EXPECT_EQ(loadUnits(events, "admob", "interstitial"), (std::vector<std::string>{"AdmobInterID"}));
    // The format "banner" covers the standard size alone; the others are recorded as
    // "smart_banner" and "big_banner".
    EXPECT_EQ(loadUnits(events, "admob", "banner"), (std::vector<std::string>{"AdmobNormalBannerID"}));
}

TEST_F(AdsManagerMainMenuTest, NothingLoadsOrShowsWithoutAdmobFill) {
    // The banner would fill if it were requested, so the flags checked below stay false because of
    // the gate and not for want of an ad.
    fill("admob", "banner");
    // Closed before build(), so the start-up loads are held back as well as the direct requests.
    HalvornAds::AdmobFill = false;
    const Events events = during([&] {
        build();
        admob().request_smart_banner();
        admob().request_Big_banner();
        admob().request_interestitial();
        admob().request_rewardvideo();
        admob().showrewardvideo();
        harness.runFor(1);
    });
    // Counts over the whole timeline, so a single AdMob ad event at any point of the run fails the
    // test.
    EXPECT_EQ(qel::Timeline::global().count("ad", {{"network", "admob"}}), 0u);
    EXPECT_FALSE(admob().check_interestitialAdmob);
    EXPECT_FALSE(manager().is_admobbaner);
}

TEST_F(AdsManagerMainMenuTest, StandardBannerLoadedInTheBackgroundIsHiddenAtOnce) {
    fill("admob", "banner");
    const Events events = during([&] { build(); });
    // Loaded and wanted are separate states: checknormalbanner and the manager's flag report the
    // load, is_admobban_show that the banner should be on screen. Since nobody asked for it, the
    // load handler hides the view and leaves the last one false.
    EXPECT_TRUE(admob().checknormalbanner);
    EXPECT_TRUE(manager().is_admobbaner);
    EXPECT_FALSE(admob().is_admobban_show);
    EXPECT_FALSE(AdsManagerMainMenu::nml_bannerView->isVisible());
    EXPECT_TRUE(contains(adOps(events), "admob/banner/hide"));
}

TEST_F(AdsManagerMainMenuTest, RequestOfALoadedStandardBannerShowsIt) {
    fill("admob", "banner");
    build();
    // Kept to prove reuse: once loaded, a request only shows the existing view, with no load or
    // destroy in the list.
    const auto view = AdsManagerMainMenu::nml_bannerView;
    const Events events = during([&] { admob().request_normal_banner(); });
    EXPECT_EQ(adOps(events), (std::vector<std::string>{"admob/banner/show"}));
    EXPECT_EQ(AdsManagerMainMenu::nml_bannerView, view);
    EXPECT_TRUE(admob().is_admobban_show);
    EXPECT_TRUE(view->isVisible());
}

TEST_F(AdsManagerMainMenuTest, StandardBannerFailureClearsTheFlagsAndHides) {
    build();
    // Both flags are raised by hand so that the failure handler has something to clear; after a
    // failed start-up load they could be false already.
    manager().is_admobbaner = true;
    admob().is_admobban_show = true;
    admob().request_normal_banner();
    const Events events = runFor(0.5);
    EXPECT_FALSE(admob().checknormalbanner);
    EXPECT_FALSE(manager().is_admobbaner);
    EXPECT_FALSE(admob().is_admobban_show);
    EXPECT_TRUE(contains(logLines(events), "HandleFailedToReceiveAd event received with message: No fill"));
}

TEST_F(AdsManagerMainMenuTest, HideStandardBannerWithoutAdmobFillLeavesTheFlag) {
    build();
    admob().is_admobban_show = true;
    // With the gate closed, hiding returns without touching the flag, so is_admobban_show can stay
    // true after a hide call.
    HalvornAds::AdmobFill = false;
    admob().hide_normal_banner();
    EXPECT_TRUE(admob().is_admobban_show);
}

TEST_F(AdsManagerMainMenuTest, BannerKindsUseTheirUnitSizeAndPosition) {
    struct Case {
        AdsUtils::BannerPosition edge;
        AdsUtils::BIGBannerPosition side;
        AdPosition standard, big;
    };
    const Case cases[] = {
        {AdsUtils::BannerPosition::BOTTOM, AdsUtils::BIGBannerPosition::LEFT, AdPosition::Bottom, AdPosition::TopLeft},
        {AdsUtils::BannerPosition::TOP, AdsUtils::BIGBannerPosition::RIGHT, AdPosition::Top, AdPosition::TopRight},
    };
    build();
    for (const auto& c : cases) {
        // Positions are read when a view is requested, so they are set before the three requests.
        // Standard and smart banners share the edge setting; the big one uses the side, where LEFT
        // becomes TopLeft and RIGHT becomes TopRight.
        AdsUtils::instance->GameBannerPositionObj = c.edge;
        AdsUtils::instance->GameBIGBannerPositionObj = c.side;
        admob().request_normal_banner();
        admob().request_smart_banner();
        admob().request_Big_banner();
        EXPECT_EQ(AdsManagerMainMenu::nml_bannerView->adUnitId(), "AdmobNormalBannerID");
        EXPECT_EQ(AdsManagerMainMenu::nml_bannerView->size(), qel::admob::AdSize::Banner);
        EXPECT_EQ(AdsManagerMainMenu::nml_bannerView->position(), c.standard);
        EXPECT_EQ(AdsManagerMainMenu::bannerView->adUnitId(), "AdmobBannerID");
        EXPECT_EQ(AdsManagerMainMenu::bannerView->size(), qel::admob::AdSize::SmartBanner);
        EXPECT_EQ(AdsManagerMainMenu::bannerView->position(), c.standard);
        EXPECT_EQ(AdsManagerMainMenu::big_bannerView->adUnitId(), "AdmobBigBannerID");
        EXPECT_EQ(AdsManagerMainMenu::big_bannerView->size(), qel::admob::AdSize::MediumRectangle);
        EXPECT_EQ(AdsManagerMainMenu::big_bannerView->position(), c.big);
        // Lets the loads fail before the next case. A banner that had loaded would be shown again
        // as it is, still at the old position.
        harness.runFor(0.5);
    }
}

TEST_F(AdsManagerMainMenuTest, NewRequestReplacesTheViewAndDestroysTheOldOne) {
    build();
    admob().request_smart_banner();
    // Holds on to the first view, as the next request replaces the static member and the old view
    // could not be examined otherwise.
    const auto first = AdsManagerMainMenu::bannerView;
    admob().request_smart_banner();
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_NE(AdsManagerMainMenu::bannerView, first);
}

TEST_F(AdsManagerMainMenuTest, SmartBannerStaysOnScreenOnceLoaded) {
    fill("admob", "smart_banner");
    build();
    admob().request_smart_banner();
    // Unlike the standard banner, which is hidden when it loads unasked, the smart banner is left
    // visible by its load handler.
    harness.runFor(0.5);
    EXPECT_TRUE(admob().checksmartbanner);
    EXPECT_TRUE(AdsManagerMainMenu::bannerView->isVisible());
    admob().hidebanner();
    EXPECT_FALSE(AdsManagerMainMenu::bannerView->isVisible());
    // Hiding keeps the loaded view, so a new request costs one show and no load.
    const Events again = during([&] { admob().request_smart_banner(); });
    EXPECT_EQ(adOps(again), (std::vector<std::string>{"admob/smart_banner/show"}));
}

TEST_F(AdsManagerMainMenuTest, BigBannerBeforeItLoadedOnlyMarksItWanted) {
    build();
    const Events events = during([&] { admob().show_Big_banner(); });
    // The flag records the wish to show and is true here although nothing is visible, so it cannot
    // stand for the state of the view.
    EXPECT_TRUE(AdsManagerMainMenu::IsBigBannerShowing);
    EXPECT_TRUE(adOps(events).empty());
}

TEST_F(AdsManagerMainMenuTest, BigBannerLoadedTakesThePlaceOfTheOthers) {
    fill("admob", "banner");
    fill("admob", "big_banner");
    build();
    admob().show_normal_banner();
    // Without a standard banner on screen first, the later check that it was taken down would
    // prove nothing.
    ASSERT_TRUE(admob().is_admobban_show);
    admob().request_Big_banner();
    const Events events = runFor(0.5);
    EXPECT_TRUE(admob().checkbigbanner);
    EXPECT_TRUE(AdsManagerMainMenu::IsBigBannerShowing);
    EXPECT_FALSE(admob().is_admobban_show);  // the manager's hide_Banner
    EXPECT_TRUE(AdsManagerMainMenu::big_bannerView->isVisible());
    EXPECT_TRUE(contains(logLines(events), "BigHandleAdLoaded event received."));
    admob().hide_Big_banner();
    EXPECT_FALSE(AdsManagerMainMenu::big_bannerView->isVisible());
    // Hiding acts on the view only; IsBigBannerShowing stays true.
    EXPECT_TRUE(AdsManagerMainMenu::IsBigBannerShowing);
}

TEST_F(AdsManagerMainMenuTest, BigBannerFailureHandsOverToTheNativePanel) {
    // The two outcomes of a failed big banner. If Facebook's native ad has failed too, the panel
    // is told to show its GIF at once; otherwise ReadyToNative() is started and finishes after its
    // 2 s wait.
    for (bool fbFailed : {true, false}) {
        build();
        auto& panel = harness.engine().create("panel").addComponent<MinimalPanel>();
        // Set before the request, because the failure handler picks its branch from this flag.
        panel.fbFail = fbFailed;
        admob().request_Big_banner();
        harness.runFor(0.5);
        EXPECT_TRUE(panel.admobFail);
        EXPECT_FALSE(admob().checkbigbanner);
        EXPECT_EQ(panel.gifs, fbFailed ? 1 : 0);
        // The wait began during the first 0.5 s, so 2.1 s more is enough to see it end: readyRuns
        // becomes 1, or stays 0 in the GIF case.
        harness.runFor(2.1);
        EXPECT_EQ(panel.readyRuns, fbFailed ? 0 : 1);
        harness.engine().newRun();
        // newRun() resets only the engine here, so the fixture's own settings are put in place
        // again for the next build().
        SetUp();
    }
}

TEST_F(AdsManagerMainMenuTest, BigBannerFailureWithoutPanelOrWithItGoneIsHarmless) {
    build();
    admob().request_Big_banner();
    harness.runFor(0.5);  // no panel at all
    auto& panelObject = harness.engine().create("panel");
    panelObject.addComponent<MinimalPanel>();
    admob().request_Big_banner();
    // Short enough that the 2 s wait is still pending when the panel is destroyed.
    harness.runFor(0.2);
    // The ReadyToNative wait ends with its panel.
    harness.engine().destroy(panelObject);
    // Runs past the moment the wait would have ended, so a routine resumed on the destroyed panel
    // would show up here. Afterwards the static link must be null and not point at the dead panel.
    harness.runFor(3);
    EXPECT_EQ(NativeAdPanelLink::current, nullptr);
}

TEST_F(AdsManagerMainMenuTest, InterstitialShowWithNothingLoadedOnlyLogs) {
    build();
    // The adapter's show does not request a load when it has nothing; the manager's dispatch does
    // that for an unready network.
    const Events events = during([&] { admob().show_interestitial(); });
    EXPECT_EQ(logLines(events), (std::vector<std::string>{"show Admob interestitial"}));
    EXPECT_TRUE(adOps(events).empty());
}

TEST_F(AdsManagerMainMenuTest, InterstitialFailureAfterARequestIsNotRetried) {
    build();
    const Events events = during([&] {
        admob().request_interestitial();
        // Time enough for the failure to arrive and for a retry, if there were one, to add a
        // second unit to the list.
        harness.runFor(2);
    });
    EXPECT_EQ(loadUnits(events, "admob", "interstitial"), (std::vector<std::string>{"AdmobInterID"}));
    EXPECT_FALSE(admob().check_interestitialAdmob);
}

TEST_F(AdsManagerMainMenuTest, UnitChainFromBothFlagsClear) {
    build();
    // These flags choose where the unit chain starts. With both clear it begins at the custom unit
    // and each failure moves on: custom, high, then AdmobInterID, after which it stops. With the
    // flags as build() leaves them, a plain request goes to AdmobInterID alone.
    admob().check1 = admob().check2 = false;
    const Events events = during([&] {
        admob().Request_AdmobInterestitial();
        harness.runFor(2);
    });
    EXPECT_EQ(loadUnits(events, "admob", "interstitial"),
              (std::vector<std::string>{"AdmobInter_CustomID", "AdmobInter_HighID", "AdmobInterID"}));
}

TEST_F(AdsManagerMainMenuTest, ShownInterstitialLoadsTheNextWhileOnScreen) {
    // Loads take 0.1 s and an ad stays up for 5 s, so the next one can be ready while the first is
    // still showing.
    qel::AdPlan p = planOf(1, 0.1, 5.0);
    plan("admob", "interstitial", p);
    build();
    ASSERT_TRUE(admob().check_interestitialAdmob);
    const auto shown = AdsManagerMainMenu::InterstitialView;
    const Events events = during([&] { admob().show_interestitial(); });
    // The order matters: the ad is shown, then its view object is destroyed and a new one loads.
    // Destroying the view does not take the ad off the screen, as the last check confirms.
    EXPECT_EQ(adOps(events), (std::vector<std::string>{"admob/interstitial/show", "admob/interstitial/destroy",
                                                        "admob/interstitial/load"}));
    EXPECT_NE(AdsManagerMainMenu::InterstitialView, shown);
    harness.runFor(0.5);
    EXPECT_TRUE(admob().check_interestitialAdmob);  // the next one is ready
    EXPECT_TRUE(qel::AdSandbox::isShowing("admob", "interstitial"));  // the shown one is still up
}

TEST_F(AdsManagerMainMenuTest, OpeningClearsReadiness) {
    fill("admob", "interstitial");
    build();
    ASSERT_TRUE(admob().check_interestitialAdmob);
    // Going round show_interestitial() leaves the view's own event handler as the only thing that
    // can clear the flag.
    AdsManagerMainMenu::InterstitialView->Show();  // shown by the library without the adapter
    const Events events = runFor(0.1);
    EXPECT_FALSE(admob().check_interestitialAdmob);
    EXPECT_TRUE(contains(logLines(events), "Interestital_HandleAdClosing event received"));
}

TEST_F(AdsManagerMainMenuTest, TwoRewardedRequestsThenOneVideoGiveOneReward) {
    qel::AdPlan p = planOf(1, 0.5, 1.0);
    plan("admob", "rewarded", p);
    build();
    // Cleared by hand so that the video loaded at start does not stand in the way of the two
    // requests.
    admob().check_VideoAdmob = false;
    admob().request_rewardvideo();
    admob().request_rewardvideo();
    harness.runFor(1);
    ASSERT_TRUE(admob().check_VideoAdmob);
    admob().showrewardvideo();
    // Readiness drops within the call itself, before any time passes, so a second show cannot
    // count on the same video.
    EXPECT_FALSE(admob().check_VideoAdmob);
    const Events events = runFor(2);
    // If each request attached its handlers again, one video would log these lines twice and pay
    // two rewards.
    EXPECT_EQ(countOf(logLines(events), "onvideo give reward"), 1u);
    EXPECT_EQ(countOf(logLines(events), "onvideo adopened"), 1u);
    EXPECT_EQ(rewardsGiven(), 1u);
}

TEST_F(AdsManagerMainMenuTest, RewardedShowWithoutVideoDoesNothing) {
    build();
    // No video has loaded, and the call neither shows nor requests one; loading is left to
    // request_rewardvideo().
    const Events events = during([&] { admob().showrewardvideo(); });
    EXPECT_TRUE(adOps(events).empty());
}

}  // namespace
