// The launch as the splash controller drives it: documents, first ads and the hand-over to scene 4.

#include <filesystem>

#include "inhouse/FuLLInster_ImageSaver.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Image.h"
#include "promo/NativeAdTest.h"
#include "platform/ui/Ui.h"
#include "sdk/HalvornAds.h"
#include "startup/PrivacyTextGetter.h"
#include "tests/startup/SplashFixture.h"

namespace launchtest {
namespace {

using QelAdSdk::HalvornAds;

float barspeed() {
    return qel::Engine::instance().findIncludingInactive("LoadingBar")->getComponent<qel::Animator>()->GetFloat("Barspeed");
}

TEST_F(SplashTest, WithoutNetworkTheLocalDocumentLeadsToLAndHandOverThreeSecondsLater) {
    qel::Reachability::setOverride(qel::NetworkReachability::NotReachable);
    startSplash();
    EXPECT_FLOAT_EQ(barspeed(), 0.2f);
    EXPECT_EQ(qel::Settings::GetString("GameId"), kPrefix);
    harness.runFor(2);
    EXPECT_FALSE(object("PanelHomeAd")->activeSelf());
    harness.runFor(3);

    EXPECT_TRUE(logged("localadscomplete"));
    EXPECT_TRUE(logged("QEL SDK::Internet not Available. Dont Expect any ads."));
    EXPECT_TRUE(logged("NET (((((((((((((((((((((((((    = False"));
    ASSERT_TRUE(loggedAt("L"));
    EXPECT_FALSE(logged("G"));
    EXPECT_EQ(gets(kAccountUrl), 0u);
    // No first ad: the probe failed.
    EXPECT_FALSE(logged("startApp in else ============================="));
    EXPECT_FALSE(logged(" native true"));
    EXPECT_EQ(timeline().count("ad", {{"format", "splash"}}), 0u);
    // The start-up ad step still ran: analytics started and reported.
    EXPECT_EQ(timeline().count("analytics", {{"service", "flurry"}, {"name", "Consent Check"}}), 1u);

    ASSERT_TRUE(mainMenuLoadedAt());
    EXPECT_NEAR(*mainMenuLoadedAt() - *loggedAt("L"), 3.0, 2 * harness.step());
    EXPECT_TRUE(logged("loadnextscene"));
}

TEST_F(SplashTest, TheBarRunsAtTenAfterTheFailedAccountStage) {
    qel::Reachability::setOverride(qel::NetworkReachability::NotReachable);
    startSplash();
    harness.runFor(1);
    EXPECT_FLOAT_EQ(barspeed(), 10.0f);
}

TEST_F(SplashTest, BothDocumentsServedGiveGIconsFirstAdAndHandOverAfterTheTimer) {
    nativeAdsFail();
    serveNetwork();
    startSplash();
    harness.runFor(3);

    EXPECT_TRUE(logged("Acount type complete"));
    EXPECT_TRUE(logged("Globalxml type complete"));
    ASSERT_TRUE(logged("G"));
    EXPECT_FALSE(logged("L"));
    EXPECT_EQ(Merrowlocal::xmltype, QelAdSdk::XML::Global);
    EXPECT_EQ(HalvornAds::packageName, std::optional<std::string>(QEL_PACKAGE_NAME)) << "the build's package name, as the platform reports it";
    // First ad: neither popup nor full-screen image is configured, so the StartApp splash is asked for.
    EXPECT_TRUE(logged("startApp ============================="));
    EXPECT_EQ(timeline().count("ad", {{"network", "startapp"}, {"format", "splash"}, {"op", "show"}}), 1u);
    EXPECT_EQ(qel::Settings::GetString("StartAppID"), attributeOf("server/GlobalDetails.xml", "StartApp"));
    // One second later the full-ad step hands over to the native panel.
    EXPECT_TRUE(logged("loading Native called . . . . . . . . ."));
    EXPECT_TRUE(object("FBNativeMedium")->activeSelf());
    EXPECT_FALSE(object("Disclaimer")->activeSelf());
    // The ad-manager object exists and the GIF cache is woken.
    EXPECT_NE(harness.engine().find("AdsManager"), nullptr);
    EXPECT_TRUE(object("GifHandler")->activeSelf());

    // The account stage loaded the privacy material.
    EXPECT_EQ(PrivacyTextGetter::privacy_Content.text(), readSource("UserContent.txt"));
    EXPECT_TRUE(object("UserSplash")->getComponent<qel::Image>()->sprite.has_value());

    // Within the frame of "G" the icon caching starts before the start-up ad step: the first icon is
    // requested before the step's first ad call.
    const auto& events = timeline().events();
    const auto at = [&](auto&& match) {
        return std::find_if(events.begin(), events.end(), match) - events.begin();
    };
    const auto g = at([](const qel::TimelineEvent& e) { return e.matches("log", {{"text", "G"}}); });
    const auto icon = at([](const qel::TimelineEvent& e) {
        return e.matches("http", {{"op", "get"}, {"url", attributeOf("server/AccountDetails.xml", "PackageA")}});
    });
    const auto firstAd = at([](const qel::TimelineEvent& e) { return e.kind == "ad"; });
    ASSERT_LT(firstAd, static_cast<std::ptrdiff_t>(events.size()));
    EXPECT_LT(g, icon);
    EXPECT_LT(icon, firstAd);
    EXPECT_EQ(events[static_cast<std::size_t>(icon)].at.frame, events[static_cast<std::size_t>(g)].at.frame);
    EXPECT_EQ(events[static_cast<std::size_t>(firstAd)].at.frame, events[static_cast<std::size_t>(g)].at.frame);

    harness.runFor(2);
    for (const auto& location : HalvornAds::arlist) {
        const auto package = HalvornAds::GetProductName(location);
        ASSERT_TRUE(package);
        EXPECT_TRUE(std::filesystem::exists(harness.privateRoot() + "/" + *package + ".png")) << *package;
    }
    EXPECT_EQ(HalvornAds::arlist.size(), 10u);

    ASSERT_TRUE(harness.runUntil([this] { return logged("nextscene"); }, 25));
    EXPECT_NEAR(*loggedAt("nextscene"), 25.0, 2 * harness.step());
    EXPECT_FLOAT_EQ(barspeed(), 30.0f);
    EXPECT_FALSE(mainMenuLoadedAt());
    harness.runFor(1.5);
    ASSERT_TRUE(mainMenuLoadedAt());
    EXPECT_NEAR(*mainMenuLoadedAt() - *loggedAt("nextscene"), 1.0, 2 * harness.step());
}

// The network is up and both documents arrive, but the probe page fails: the probe alone hides the home-ad
// panel, and no first ad is chosen.
TEST_F(SplashTest, AFailedProbeHidesTheHomeAdPanelAndChoosesNoFirstAd) {
    serveNetwork();
    harness.http().addError(Merrowlocal::NetProbeURL, "Could not resolve host", 0.1);
    startSplash();
    harness.runFor(3);
    ASSERT_TRUE(logged("G"));
    EXPECT_TRUE(logged("NET (((((((((((((((((((((((((    = False"));
    EXPECT_FALSE(object("PanelHomeAd")->activeSelf());
    EXPECT_FALSE(logged("startApp in else ============================="));
}

// A fetch that fails with the network up: "L" either way, but only the account stage hands over early.
struct FetchFailureCase {
    const char* name;
    bool accountFails;
};

class FetchFailureTest : public SplashTest, public ::testing::WithParamInterface<FetchFailureCase> {};

TEST_P(FetchFailureTest, LeadsToLAndTheFirstAd) {
    const FetchFailureCase& c = GetParam();
    nativeAdsFail();
    serveNetwork();
    // A server error whose page happens to be a good document: the status alone makes it a failure.
    const std::string document = c.accountFails ? readSource("server/AccountDetails.xml") : readSource("server/GlobalDetails.xml");
    const std::string page = encrypted(document);
    harness.http().setRoute(c.accountFails ? kAccountUrl : kGlobalUrl, {{page.begin(), page.end()}, "", 500, 0.3});
    startSplash();
    harness.runFor(2);

    ASSERT_TRUE(loggedAt("L"));
    EXPECT_FALSE(logged("G"));
    EXPECT_EQ(gets(kGlobalUrl), c.accountFails ? 0u : 1u);
    // No icon caching without a received global document.
    EXPECT_EQ(gets(attributeOf("server/AccountDetails.xml", "PackageA")), 0u);
    // The probe succeeded, so a first ad is chosen.
    EXPECT_TRUE(logged("startApp in else ============================="));
    EXPECT_FLOAT_EQ(barspeed(), c.accountFails ? 10.0f : 0.2f);

    harness.runFor(3);
    EXPECT_EQ(mainMenuLoadedAt().has_value(), c.accountFails);
    if (c.accountFails) {
        EXPECT_NEAR(*mainMenuLoadedAt() - *loggedAt("L"), 3.0, 2 * harness.step());
    }
    harness.runFor(22);
    ASSERT_TRUE(mainMenuLoadedAt());
    if (!c.accountFails) {
        EXPECT_NEAR(*mainMenuLoadedAt() - *loggedAt("nextscene"), 1.0, 2 * harness.step());
    }
}

INSTANTIATE_TEST_SUITE_P(Launch, FetchFailureTest,
                         ::testing::Values(FetchFailureCase{"Account", true}, FetchFailureCase{"Global", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// After the new-game popup closes with an image cached, the StartApp step's follow-up shows the home ad
// instead of the native panel; the full-screen image's close reaches the same step 1.5 s later.
TEST_F(SplashTest, TheStartAppStepAfterThePopupShowsTheHomeAdWhenAnImageIsCached) {
    serveNetwork({{"AD_NativePopup", "true"}, {"AD_FullScreenHome", "true"}});
    cacheFullScreenImage();
    startSplash();
    harness.runFor(2);
    ASSERT_TRUE(logged(" native true"));
    EXPECT_TRUE(Merrowlocal::admanagercreated);
    EXPECT_TRUE(FuLLInster_ImageSaver::firstAvailable());

    // What the image's close does while the popup is unanswered.
    qel::Time::setTimeScale(1);
    const double closed = harness.engine().realTime();
    Merrowlocal::Merrowlocal_ins->ShowStartFun();
    harness.runFor(1);
    EXPECT_FALSE(logged("ShowStartApp FuctionCalled*****************"));
    harness.runFor(2);
    ASSERT_TRUE(loggedAt("ShowStartApp FuctionCalled*****************"));
    EXPECT_NEAR(*loggedAt("ShowStartApp FuctionCalled*****************") - closed, 1.5, 2 * harness.step());
    ASSERT_TRUE(loggedAt("HomeAd Called"));
    EXPECT_NEAR(*loggedAt("HomeAd Called") - closed, 2.5, 2 * harness.step());
    EXPECT_TRUE(logged(" homead true"));
    EXPECT_EQ(fullScreenOpenings(), 1u);
    EXPECT_EQ(qel::Time::timeScale(), 0.0f);
    EXPECT_FALSE(Merrowlocal::admanagercreated);
    EXPECT_FALSE(logged("loading Native called . . . . . . . . ."));
    EXPECT_FALSE(object("FBNativeMedium")->activeSelf());
}

// The home image chosen as the first ad opens over the splash at 80 % with the clock stopped; its close
// starts the clock again and StartApp's splash step follows 1.5 s later, then the native panel.
TEST_F(SplashTest, TheCachedHomeImageOpensAt80PercentAndItsCloseLeadsToTheStartAppStep) {
    serveNetwork({{"AD_FullScreenHome", "true"}});
    cacheFullScreenImage();
    startSplash();
    harness.runFor(3);
    ASSERT_TRUE(logged("FULL HOME ADD ============================="));
    ASSERT_EQ(fullScreenOpenings(), 1u);
    EXPECT_EQ(object("FullInsterPanel")->transform().localScale().x, 0.8f);
    EXPECT_TRUE(object("FullInsterPanel")->getComponent<qel::Image>()->sprite);
    EXPECT_EQ(qel::Time::timeScale(), 0.0f);
    harness.runFor(30);
    EXPECT_FALSE(mainMenuLoadedAt()) << "the image holds the hand-over timer";
    EXPECT_EQ(timeline().count("ad", {{"network", "startapp"}, {"format", "splash"}}), 0u);

    const double closed = harness.engine().realTime();
    ASSERT_TRUE(qel::Ui::tap("FullInsterCloseBtn"));
    harness.runFor(3);
    EXPECT_EQ(qel::Time::timeScale(), 1.0f);
    EXPECT_EQ(timeline().count("scene", {{"op", "unload"}, {"index", "3"}}), 1u);
    ASSERT_TRUE(loggedAt("ShowStartApp FuctionCalled*****************"));
    EXPECT_NEAR(*loggedAt("ShowStartApp FuctionCalled*****************") - closed, 1.5, 3 * harness.step());
    EXPECT_EQ(timeline().count("ad", {{"network", "startapp"}, {"format", "splash"}, {"op", "show"}}), 1u);
    // The home image is used up, so the StartApp step's follow-up starts the native panel.
    EXPECT_TRUE(logged("loading Native called . . . . . . . . ."));
    EXPECT_FALSE(logged("HomeAd Called"));
    harness.runFor(45);
    EXPECT_TRUE(mainMenuLoadedAt());
}


// The medium panel's ad adds 8 s when it loads and 8 s more when it counts as shown, 3.6 s later.
TEST_F(SplashTest, TheNativePanelExtendsTheTimer) {
    serveNetwork();
    startSplash();
    ASSERT_TRUE(harness.runUntil([] { return NativeAdTest::NativeLoaded; }, 20));
    EXPECT_FLOAT_EQ(Merrowlocal::Merrowlocal_ins->scenetime, 33.0f);
    harness.runFor(3.7);
    EXPECT_FLOAT_EQ(Merrowlocal::Merrowlocal_ins->scenetime, 41.0f);
    ASSERT_TRUE(harness.runUntil([&] { return loggedAt("nextscene").has_value(); }, 40));
    EXPECT_NEAR(*loggedAt("nextscene"), 41.0, 2 * harness.step());
}

TEST_F(SplashTest, ALoadedNativeAdIsClosedBeforeTheHandOver) {
    serveNetwork({{"DisableStartApp", "true"}});
    startSplash();
    ASSERT_TRUE(harness.runUntil([] { return NativeAdTest::NativeLoaded; }, 30));
    ASSERT_TRUE(harness.runUntil([&] { return loggedAt("nextscene").has_value(); }, 60));
    EXPECT_FALSE(NativeAdTest::NativeLoaded);
    EXPECT_EQ(timeline().count("ad", {{"network", "fb"}, {"format", "native"}, {"op", "release"}}), 1u);
    EXPECT_FALSE(NativeAdTest::IsPanelShowing);
}

TEST_F(SplashTest, TheNewGamePopupHoldsTheTimeScaleAtZeroAndDelaysTheHandOver) {
    serveNetwork({{"AD_NativePopup", "true"}});
    startSplash();
    harness.runFor(2);

    EXPECT_TRUE(logged(" native true"));
    // Shown and, without an answer provider, never answered.
    ASSERT_EQ(timeline().count("dialog"), 1u);
    EXPECT_EQ(timeline().find("dialog")[0]->str("answer"), "null");
    EXPECT_TRUE(object("NativePopup")->activeSelf());
    EXPECT_EQ(qel::Time::timeScale(), 0.0f);
    EXPECT_EQ(timeline().count("ad", {{"format", "splash"}}), 0u);

    harness.runFor(40);
    EXPECT_FALSE(logged("nextscene"));
    EXPECT_FALSE(mainMenuLoadedAt());

    // The popup's close sets the clock going again; the timer resumes where it stood.
    const double released = harness.engine().realTime();
    qel::Time::setTimeScale(1);
    harness.runFor(30);
    ASSERT_TRUE(loggedAt("nextscene"));
    EXPECT_GT(*loggedAt("nextscene"), released + 20);
    EXPECT_TRUE(mainMenuLoadedAt());
}

struct FirstAdCase {
    const char* name;
    Attributes global;
    bool imageCached;
    const char* branchLine;
    bool startAppSplash;
    bool nativePanel;
};

class FirstAdTest : public SplashTest, public ::testing::WithParamInterface<FirstAdCase> {};

TEST_P(FirstAdTest, FollowsThePrecedence) {
    const FirstAdCase& c = GetParam();
    serveNetwork(c.global);
    if (c.imageCached) cacheFullScreenImage();
    startSplash();
    harness.runFor(3);

    EXPECT_TRUE(logged(c.branchLine));
    EXPECT_EQ(timeline().count("ad", {{"network", "startapp"}, {"format", "splash"}, {"op", "show"}}),
              c.startAppSplash ? 1u : 0u);
    EXPECT_EQ(object("FBNativeMedium")->activeSelf(), c.nativePanel);
    const bool fullScreenBranch = std::string(c.branchLine) == "FULL HOME ADD =============================";
    EXPECT_EQ(fullScreenOpenings(), fullScreenBranch ? 1u : 0u);
    EXPECT_EQ(qel::Time::timeScale(), fullScreenBranch ? 0.0f : 1.0f);
    EXPECT_EQ(Merrowlocal::admanagercreated, !fullScreenBranch);
}

INSTANTIATE_TEST_SUITE_P(
    Launch, FirstAdTest,
    ::testing::Values(
        FirstAdCase{"FullScreenImage", {{"AD_FullScreenHome", "true"}}, true, "FULL HOME ADD =============================",
                    false, false},
        FirstAdCase{"FullScreenWithoutImage", {{"AD_FullScreenHome", "true"}}, false, "startApp =============================",
                    true, true},
        FirstAdCase{"StartApp", {}, true, "startApp =============================", true, true},
        FirstAdCase{"DisableStartApp", {{"DisableStartApp", "true"}}, false, "fbnative =============================",
                    false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashTest, DisableStartAppNeverRequestsTheStartAppSplash) {
    nativeAdsFail();
    serveNetwork({{"DisableStartApp", "true"}});
    startSplash();
    harness.runFor(27);
    EXPECT_FALSE(logged("ShowStartApp FuctionCalled*****************"));
    EXPECT_FALSE(Merrowlocal::StartAppCalled);
    EXPECT_EQ(timeline().count("ad", {{"network", "startapp"}, {"format", "splash"}}), 0u);
    EXPECT_TRUE(Merrowlocal::fbNativeCalled);
    EXPECT_EQ(timeline().count("log", {{"text", "loading Native called . . . . . . . . ."}}), 1u);
    EXPECT_TRUE(mainMenuLoadedAt());
}

}  // namespace
}  // namespace launchtest
