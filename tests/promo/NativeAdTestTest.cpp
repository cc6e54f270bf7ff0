// The native ad panel over the sandbox: the click-rate draw, the id chains and their fallbacks, the
// AdMob-first answers, the wait behind the in-house full-screen image, delay mode with the button
// block, the splash timer, and what disabling, re-enabling and destroying a panel do.

#include "tests/promo/NativePanelTest.h"

#include "inhouse/FullInster_ImageController.h"
#include "mediation/AdCallingHelper.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace nativetest {
namespace {

// Replays the same random stream twice: once to learn which number a seed gives, once to let
// showfbNative() draw it. This works only while the panel's first draw is range(0, 11), so an
// extra random call ahead of it would shift the counts.
TEST_F(NativePanelTest, ClickRateDrawSetsTheClickFillForDrawsUpToTheRate) {
    struct Case {
        const char* rate;
        bool configured;
        // Draws run from 0 to 10 and are compared in steps of ten percent: rate "50" accepts 0 to
        // 5, which makes 6, and " 30 " accepts 0 to 3, which makes 4. The draw can only switch the
        // flag on, so "0" keeps a configured true for all 11 draws, and with a configured false
        // even a draw of 0 leaves it off.
        int expectedTrue;  // of the 11 possible draws
    };
    const Case cases[] = {{"50", false, 6}, {"100", false, 11}, {"0", true, 11}, {"0", false, 0}, {"-1", false, 0}, {" 30 ", false, 4}};
    NativeAdTest& panel = open(row(Type::Pause, Place::Pause));
    for (const Case& c : cases) {
        HalvornAds::FBClickFillAdjustPanal = c.rate;
        std::vector<bool> seen(11, false);
        int trueDraws = 0;
        // Seeds until every draw from 0 to 10 has come up once.
        for (std::uint64_t seed = 1; std::count(seen.begin(), seen.end(), true) < 11 && seed < 2000; ++seed) {
            qel::Random::initState(seed);
            const int r = qel::Random::range(0, 11);
            // A number already seen is skipped, so trueDraws holds one result per possible draw
            // and can be compared with an exact count instead of a probability.
            if (seen[static_cast<std::size_t>(r)]) continue;
            seen[static_cast<std::size_t>(r)] = true;
            // The range() call above has moved the generator on; seeding again makes the panel
            // draw r itself.
            qel::Random::initState(seed);
            // showfbNative() writes its result into this same static, so the configured value has
            // to be put back before each call, or a true from one draw would carry into the next.
            HalvornAds::FBClickFill = c.configured;
            panel.showfbNative();
            trueDraws += HalvornAds::FBClickFill;
        }
        // The loop also ends when the seeds run out at 2000. Without this check, a number that
        // never came up would look like a wrong count of true draws.
        ASSERT_EQ(std::count(seen.begin(), seen.end(), true), 11) << c.rate;
        EXPECT_EQ(trueDraws, c.expectedTrue) << "rate \"" << c.rate << "\", configured " << c.configured;
    }
}

TEST_F(NativePanelTest, ARateThatIsNoWholeNumberEndsThePathWithNothingRequested) {
    for (const char* rate : {"", "abc", "5x", "2.5"}) {
        HalvornAds::FBClickFillAdjustPanal = rate;
        // Pause ads and the button block are both switched on, so the missing request and the
        // untouched buttons below can only come from the unreadable rate.
        HalvornAds::FBPauseFill = true;
        HalvornAds::FBBtnInteractableFill = true;
        NativeAdTest& panel = open(row(Type::Pause, Place::Pause));
        const Events events = runFor(3);
        // The two log lines bracket the stop: the method was entered, but the step that names the
        // first id was not reached.
        EXPECT_TRUE(contains(logLines(events), "showfbNative")) << rate;
        EXPECT_FALSE(contains(logLines(events), "FBID +++++++++++++++++++  nativeID FBNativePauseID_Custom")) << rate;
        EXPECT_TRUE(nativeLoads(events).empty()) << rate;
        EXPECT_FALSE(panel.is_curr_panel) << "the path ended before the placement step";
        EXPECT_TRUE(other().interactable) << rate;
        // Ending here is not counted as a failed ad, so the fallback image stays away too.
        EXPECT_FALSE(gifShown()) << rate;
    }
}

// Each kind walks its own chain: a first id that fails moves on to the second; kinds with a single
// attempt ask once with their last id and fall back at once.
TEST_F(NativePanelTest, IdChainsByKind) {
    struct Case {
        Type type;
        Place place;
        // The ids in the order they must be requested. The comparison below is exact, so an extra,
        // missing or swapped request fails the case.
        std::vector<std::string> loads;
        bool lastFills;
    };
    const Case cases[] = {
        {Type::Simple, Place::LoadingLeft, {"FBNativeID_All"}, false},
        {Type::FullScreen, Place::FullScreen, {"FBNativeFullScreenID"}, true},
        {Type::Pause, Place::Pause, {"FBNativePauseID_Custom", "FBNativePauseID", "FBNativePauseID_All"}, false},
        {Type::Exit, Place::Exit, {"FBNativeExitID_Custom", "FBNativeExitID"}, true},
        {Type::Success, Place::Success, {"FBNativeSucessID_Custom", "FBNativeSucessID", "FBNativeSucessID_All"}, true},
    };
    HalvornAds::FBPauseFill = HalvornAds::FBExitFill = HalvornAds::FBSucessFill = true;
    int index = 7;
    for (const Case& c : cases) {
        // Only the last id may fill, and only if lastFills is set; the ones before it are planned
        // to fail, which forces the chain to its end. For Exit, the Custom id fails and
        // FBNativeExitID fills.
        for (std::size_t i = 0; i < c.loads.size(); ++i) unit(c.loads[i], c.lastFills && i + 1 == c.loads.size());
        NativeAdTest& panel = open(row(c.type, c.place), index++);
        const Events events = runFor(3);
        EXPECT_EQ(nativeLoads(events), c.loads) << static_cast<int>(c.type);
        EXPECT_EQ(panel.fbFail, !c.lastFills);
        EXPECT_EQ(gifShown(), !c.lastFills) << "the final failure shows the GIF without a big banner";
        // NativeLoaded is static and shared by all panels. The Pause case comes after a filled
        // FullScreen one, so it also shows that an earlier panel's success does not linger.
        EXPECT_EQ(NativeAdTest::NativeLoaded, c.lastFills);
        if (c.lastFills) {
            EXPECT_EQ(qel::Timeline::global().count("ad", {{"format", "native"}, {"op", "loaded"}, {"unit", c.loads.back()}}), 1u);
        }
    }
}

TEST_F(NativePanelTest, FillSwitchesOffGoStraightToTheFallbackWithoutARequest) {
    struct Case {
        Type type;
        // Points at the static switch that belongs to the kind, so the loop can turn off just that
        // one.
        bool* fill;
    };
    const Case cases[] = {{Type::Panel, &HalvornAds::FBpanelFill}, {Type::Pause, &HalvornAds::FBPauseFill},
                          {Type::Splashloading, &HalvornAds::FBloadingFill}};
    int index = 7;
    for (const Case& c : cases) {
        *c.fill = false;
        // The placement is the same for all three kinds, so the differing fbFail below comes from
        // the kind alone.
        NativeAdTest& panel = open(row(c.type, Place::CommericalBreak), index++);
        const Events events = runFor(3);
        EXPECT_TRUE(nativeLoads(events).empty()) << static_cast<int>(c.type);
        EXPECT_TRUE(gifShown()) << static_cast<int>(c.type);
        // The Panel kind shows its GIF as a choice, the others as a failure.
        EXPECT_EQ(panel.fbFail, c.type != Type::Panel);
    }
}

// An AdMob-first order with the big banner switched on: the panel kinds without a big-banner rule
// show nothing at all, the in-game kinds ask for the big banner instead of the native ad.
TEST_F(NativePanelTest, AdmobFirstWithTheBigBannerOn) {
    HalvornAds::ni.replaceOrder(7, "admob,fb");
    HalvornAds::AdmobBigBanner = true;
    // The big banner has to fill here: a failed one hands the panel on to the Facebook path, and
    // native requests would then appear.
    fill("admob", "big_banner");
    struct Case {
        Type type;
        bool bigBanner;
    };
    const Case cases[] = {{Type::Simple, false}, {Type::Splashloading, false}, {Type::Panel, false},
                          {Type::FullScreen, false}, {Type::Fail, true}};
    int index = 7;
    for (const Case& c : cases) {
        // Opening happens inside the recorded span because the big banner is requested as the
        // panel opens; recording from after open() would miss it.
        const Events events = during([&] {
            open(row(c.type, Place::Fail), index++);
            harness.runFor(3);
        });
        EXPECT_TRUE(nativeLoads(events).empty()) << static_cast<int>(c.type);
        EXPECT_FALSE(gifShown()) << static_cast<int>(c.type);
        EXPECT_EQ(loadUnits(events, "admob", "big_banner").size(), c.bigBanner ? 1u : 0u) << static_cast<int>(c.type);
        EXPECT_EQ(contains(logLines(events), "Panel Banner"), c.bigBanner);
    }
}

TEST_F(NativePanelTest, AdmobFirstWithTheBigBannerOffTakesTheFacebookPath) {
    HalvornAds::ni.replaceOrder(7, "admob");
    HalvornAds::FBFailFill = true;
    open(row(Type::Fail, Place::Fail));
    // Just the first id matters here. Nothing is planned to fill, so the rest of the chain follows
    // it within the same three seconds.
    EXPECT_EQ(nativeLoads(runFor(3)).front(), "FBNativeFailID_Custom");
}

TEST_F(NativePanelTest, NoNetworkInTheOrderShowsNothing) {
    HalvornAds::ni.replaceOrder(7, "");
    open(row(Type::Simple, Place::Pause));
    const Events events = runFor(3);
    EXPECT_FALSE(contains(logLines(events), "ReadyToNative"));
    EXPECT_TRUE(nativeLoads(events).empty());
    // The sandbox fails unless told otherwise, so a path that had started would have ended with
    // the GIF. Its absence shows that none was started.
    EXPECT_FALSE(gifShown());
}

TEST_F(NativePanelTest, BehindTheFullScreenImageTheAdWaitsForItsClose) {
    FullInster_ImageController::HomeadIsShowing = true;
    plan("fb", "native", fills());
    NativeAdTest& panel = open(row(Type::Simple, Place::Pause));
    const Events waited = runFor(3);
    EXPECT_TRUE(contains(logLines(waited), "WaitForSeconds complete"));
    // The flag is already up although no request has gone out, so during this wait it marks an ad
    // being held back, not one on screen.
    EXPECT_TRUE(NativeAdTest::nativeShowing);
    EXPECT_TRUE(nativeLoads(waited).empty());
    // The image closes and asks for the held ad.
    FullInster_ImageController::HomeadIsShowing = false;
    // The direct call stands in for the image's close handler. With HomeadIsShowing cleared first,
    // the same method now goes through to the request.
    EXPECT_EQ(nativeLoads(during([&] { panel.showfbNative(); })), (std::vector<std::string>{"FBNativeID_All"}));
}

// A pause panel in delay mode: the ad shows when it loads, counts as shown 12 rounds of 0.3 s later
// (then the banners go), and the buttons blocked at the request are free 7 s after the block, before
// the 4-second release after the confirmation.
TEST_F(NativePanelTest, DelayModeOnAPausePanelWithTheButtonBlock) {
    HalvornAds::FBPauseFill = true;
    HalvornAds::FBDelayPanelFill = true;
    HalvornAds::FBBtnInteractableFill = true;
    plan("fb", "native", fills(0.1));
    // A paused game stops the game clock, so the request delay, the rounds and the release must
    // all run on real time; a wait on game time would hang here.
    qel::Time::setTimeScale(0);
    NativeAdTest& panel = open(row(Type::Pause, Place::Pause));
    const double opened = harness.engine().realTime();
    const double gameTime = harness.engine().time();
    ASSERT_TRUE(harness.runUntil([] { return !other().interactable; }, 3));
    const double blocked = harness.engine().realTime();
    // The request, and the block with it, comes 2 s after opening. runUntil() can only stop on a
    // frame, hence a tolerance given in steps.
    EXPECT_NEAR(blocked - opened, 2.0, 2 * harness.step());
    EXPECT_TRUE(AdCallingHelper::PanelActivate);

    ASSERT_TRUE(harness.runUntil([] { return NativeAdTest::NativeLoaded; }, 1));
    const double shown = harness.engine().realTime();
    EXPECT_TRUE(panel.callToActionButton->gameObject().activeSelf()) << "shown at once";
    EXPECT_EQ(qel::Color::toByte(panel.gameObject().getComponent<qel::Image>()->color.a), 150);
    // Loaded and visible is not yet confirmed: the banners stay until the delay rounds are over.
    EXPECT_FALSE(manager().is_nativebanercheck);

    ASSERT_TRUE(harness.runUntil([this] { return manager().is_nativebanercheck; }, 5));
    // 12 rounds of 0.3 s make 3.6 s, counted from the load and not from the request.
    EXPECT_NEAR(harness.engine().realTime() - shown, 3.6, 0.1);
    EXPECT_FALSE(other().interactable);

    ASSERT_TRUE(harness.runUntil([] { return other().interactable; }, 5));
    // Counted from the block, the ad loads at about 0.1 s and is confirmed at about 3.7 s, so the
    // release tied to the confirmation would come at about 7.7 s. The 7 s limit gets there first.
    EXPECT_NEAR(harness.engine().realTime() - blocked, 7.0, 2 * harness.step());
    EXPECT_EQ(harness.engine().time(), gameTime) << "the game clock stood still";
    const auto changes = qel::Timeline::global().find("ui", {{"op", "interactable"}, {"name", "OtherBtn"}});
    // One block and one release: the confirmation in between must not toggle the button.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0]->str("value"), "false");
    EXPECT_EQ(changes[1]->str("value"), "true");
}

// Every panel over the game's own screens (pause, results, exit, commercial break, time's up) blocks the
// screen's buttons with its request and frees them within 7 s; a loading screen's panel blocks nothing.
TEST_F(NativePanelTest, InGamePanelsBlockTheScreensButtonsAndFreeThemWithin7Seconds) {
    struct Case {
        const char* what;
        Type type;
        Place place;
        bool blocks;
    };
    const Case cases[] = {
        {"pause", Type::Pause, Place::Pause, true},
        {"success", Type::Success, Place::Success, true},
        {"failure", Type::Fail, Place::Fail, true},
        {"exit dialog", Type::Exit, Place::Exit, true},
        {"commercial break", Type::Panel, Place::CommericalBreak, true},
        {"time's up", Type::Fail, Place::TimeUp, true},
        {"level loading", Type::Levelloading, Place::LoadingLeft, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from a clean run, since the switches, counters and button state are
        // shared. SetUp() builds the fixture's state again, so the switches and the ad plan are
        // set after it.
        harness.newRun();
        harness.engine().scenes().clearBuildList();
        SetUp();
        HalvornAds::FBBtnInteractableFill = true;
        HalvornAds::FBPauseFill = HalvornAds::FBSucessFill = HalvornAds::FBFailFill = HalvornAds::FBExitFill = true;
        HalvornAds::FBpanelFill = HalvornAds::FBLevelFill = true;
        plan("fb", "native", fills(0.1));
        open(row(c.type, c.place, c.place == Place::LoadingLeft ? "Loading" : "Panal"));
        // runUntil() returns false when the 3 s pass without a block, which is the expected result
        // for the loading screen. The request comes about 2 s after opening, so 3 s is long enough
        // to see one.
        const bool blocked = harness.runUntil([] { return !other().interactable; }, 3);
        EXPECT_EQ(blocked, c.blocks);
        if (!blocked) continue;
        const double at = harness.engine().realTime();
        ASSERT_TRUE(harness.runUntil([] { return other().interactable; }, 8));
        // Only an upper bound: without delay mode the ad is confirmed as soon as it loads, and the
        // release 4 s after that can come before the 7 s limit.
        EXPECT_LE(harness.engine().realTime() - at, 7.0 + 2 * harness.step());
    }
}

TEST_F(NativePanelTest, TheFinalFailureFreesBlockedButtonsAtOnce) {
    HalvornAds::FBPauseFill = true;
    HalvornAds::FBBtnInteractableFill = true;
    open(row(Type::Pause, Place::Pause));
    ASSERT_TRUE(harness.runUntil([] { return !other().interactable; }, 3));
    const double blocked = harness.engine().realTime();
    ASSERT_TRUE(harness.runUntil([] { return other().interactable; }, 7));
    // The pause chain has three ids and each fails after 0.1 s, so the buttons are free after
    // about 0.3 s instead of 7 s. One step of tolerance is allowed per load.
    EXPECT_NEAR(harness.engine().realTime() - blocked, 3 * 0.1, 3 * harness.step()) << "three failed loads";
    EXPECT_TRUE(gifShown());
}

TEST_F(NativePanelTest, LoadedAdRegistersItsAreasByClickFillAndShowsItsContent) {
    qel::AdPlan p = fills();
    p.native.advertiserName = "Tank Wars";
    p.native.callToAction = "Play";
    plan("fb", "native", p);
    struct Case {
        bool clickFill;
        const char* roles;
        const char* objects;
    };
    // With click fill on, the button and the icon are registered under their own roles. With it
    // off, the button is left out and the icon takes the call_to_action role, so the two lists
    // differ in length and in pairing.
    const Case cases[] = {{true, "media_view,call_to_action,icon", "NativeMediaView,NativeCallToAction,NativeIcon"},
                          {false, "media_view,call_to_action", "NativeMediaView,NativeIcon"}};
    int index = 7;
    for (const Case& c : cases) {
        // The fixture's rate of "-1" makes no adjustment, so the value set here is still in place
        // when the ad registers its areas.
        HalvornAds::FBClickFill = c.clickFill;
        NativeAdTest& panel = open(row(Type::Simple, Place::LoadingLeft, "Other"), index++);
        const Events events = runFor(3);
        const auto shows = std::count_if(events.begin(), events.end(), [&](const qel::TimelineEvent& e) {
            return e.matches("ad", {{"format", "native"}, {"op", "show"}, {"roles", c.roles}, {"objects", c.objects}});
        });
        EXPECT_EQ(shows, 1) << c.roles;
        EXPECT_EQ(panel.advertiserName->text, "Tank Wars");
        EXPECT_EQ(panel.callToActionButton->gameObject().getComponentInChildren<qel::Text>()->text, "Play");
        EXPECT_EQ(panel.adChoices->link(), "https://ads.sandbox.example/adchoices");
        EXPECT_TRUE(manager().is_nativebanercheck) << "normal mode confirms at once";
    }
}

TEST_F(NativePanelTest, DisablingDisposesAndReleasesAndReEnablingRequestsAFreshAd) {
    plan("fb", "native", fills());
    NativeAdTest& panel = open(row(Type::Simple, Place::Pause));
    harness.runFor(3);
    ASSERT_TRUE(NativeAdTest::NativeLoaded);
    // Raised by hand so that the check after closing proves that disabling clears it.
    NativeAdTest::nativeShowing = true;

    const Events closed = during([&] {
        panel.gameObject().setActive(false);
        harness.frame();
    });
    // The order counts: the ad is destroyed before it is released, and the exact list rules out a
    // new request while closing.
    EXPECT_EQ(adOps(closed), (std::vector<std::string>{"fb/native/destroy", "fb/native/release"}));
    EXPECT_FALSE(NativeAdTest::nativeShowing);
    EXPECT_FALSE(NativeAdTest::NativeLoaded);
    EXPECT_FALSE(NativeAdTest::IsPanelShowing);
    EXPECT_FALSE(manager().is_nativebanercheck);
    // This mark outlives the disabling and is what a later enable finds; the second half of the
    // test relies on it.
    EXPECT_TRUE(panel.reload);

    const Events reopened = during([&] {
        panel.gameObject().setActive(true);
        harness.runFor(3);
    });
    EXPECT_TRUE(contains(logLines(reopened), "enable"));
    EXPECT_EQ(nativeLoads(reopened), (std::vector<std::string>{"FBNativeID_All"}));
}

TEST_F(NativePanelTest, AnAdNotYetLoadedIsDisposedButNotReleased) {
    // The request goes out about 2 s after opening and would fill 5 s later, at about 7 s.
    // Stopping at 2.5 s therefore catches the ad requested but not loaded.
    plan("fb", "native", fills(5));
    NativeAdTest& panel = open(row(Type::Simple, Place::Pause));
    harness.runFor(2.5);
    ASSERT_TRUE(panel.nativeAd);
    const Events closed = during([&] {
        panel.gameObject().setActive(false);
        // Runs on to about 8.5 s, past the moment the ad would have filled, so a late callback on
        // the disposed ad would show up in the list.
        harness.runFor(6);
    });
    std::vector<std::string> native;
    for (const std::string& op : adOps(closed))
        if (op.rfind("fb/native/", 0) == 0) native.push_back(op);
    EXPECT_EQ(native, (std::vector<std::string>{"fb/native/destroy"})) << "and no outcome after it";
}

TEST_F(NativePanelTest, TheSplashTimerGrowsThroughTheMainCamera) {
    HalvornAds::FBloadingFill = true;
    HalvornAds::FBSplashFill = true;
    HalvornAds::FBDelayFill = false;
    plan("fb", "native", fills());

    // The last argument adds the object tagged MainCamera, whose scenetime the panel extends. This
    // kind adds 5 s once to the starting 25.
    open(row(Type::Splashloading, Place::SplashRight, "Splash"), 1, true);
    harness.runFor(3);
    Merrowlocal* splash = qel::engine().findWithTag("MainCamera")->getComponent<Merrowlocal>();
    EXPECT_FLOAT_EQ(splash->scenetime, 25 + 5);
    EXPECT_TRUE(gifShown());

    open(row(Type::StartSplash, Place::SplashLeft, "Splash"), 1, true);
    harness.runFor(3);
    // Opening the second screen replaced the scene, and the earlier camera object went with it, so
    // the pointer must be looked up again. The new controller starts from 25, not from the 30
    // reached above.
    splash = qel::engine().findWithTag("MainCamera")->getComponent<Merrowlocal>();
    EXPECT_FLOAT_EQ(splash->scenetime, 25 + 8 + 8) << "when it loads and when it counts as shown";
    EXPECT_FALSE(manager().is_nativebanercheck) << "the splash's left panel leaves the banners alone";

    open(row(Type::StartSplash, Place::SplashLeft, "Splash"), 1, false);
    const Events events = runFor(3);
    // Without a camera, both 8 s extensions still run and log this line instead of adding time,
    // which gives two entries.
    EXPECT_EQ(countOf(logLines(events), "main camera or merrowal not found"), 2u);
}

// A failed big banner hands the panel to the Facebook path; when that whole chain fails too, the GIF
// shows: the big banner is not asked for again.
TEST_F(NativePanelTest, ABigBannerFailureBringsTheFacebookPathAndItsFailureTheGif) {
    for (const bool facebookFills : {true, false}) {
        SCOPED_TRACE(facebookFills ? "Facebook fills" : "Facebook fails");
        harness.newRun();
        harness.engine().scenes().clearBuildList();
        SetUp();
        // No plan is set for the big banner, so the sandbox fails it and the Facebook path takes
        // over.
        HalvornAds::ni.replaceOrder(7, "admob");
        HalvornAds::AdmobBigBanner = true;
        HalvornAds::FBFailFill = true;
        if (facebookFills) plan("fb", "native", fills());
        NativeAdTest& panel = open(row(Type::Fail, Place::Fail));
        const Events events = runFor(4);
        EXPECT_TRUE(panel.admobFail);
        // Asked for once, when the panel opened.
        EXPECT_EQ(countOf(adOps(events), "admob/big_banner/failed"), 1u);
        // The one request was made inside open(), before these events were recorded. Any load
        // found here would be a second request.
        EXPECT_EQ(countOf(adOps(events), "admob/big_banner/load"), 0u);
        if (facebookFills) {
            EXPECT_EQ(nativeLoads(events), (std::vector<std::string>{"FBNativeFailID_Custom"}));
        } else {
            // All three ids of the failure chain were tried before the GIF came up.
            EXPECT_EQ(nativeLoads(events).size(), 3u);
            EXPECT_TRUE(gifShown());
        }
    }
}

// A scene opened over the screen during the block and closed before the release: its buttons are gone,
// and the release frees the others without touching them.
TEST_F(NativePanelTest, TheReleaseSkipsButtonsOfASceneClosedDuringTheBlock) {
    HalvornAds::FBPauseFill = true;
    HalvornAds::FBBtnInteractableFill = true;
    plan("fb", "native", fills(0.1));
    harness.engine().scenes().registerScene(9, "Over", [] {
        qel::GameObject& canvas = qel::SceneWidgets::canvas("OverCanvas");
        qel::SceneWidgets::button("OverBtn", canvas, qel::Anchor::Center, {0, 0, 100, 50}, "Over", nullptr);
    });
    open(row(Type::Pause, Place::Pause));
    // Additive loading keeps the first screen and its panel alive. It must happen before the
    // request, about 2 s after opening, so that the block finds this scene's button too.
    harness.engine().scenes().loadScene(9, qel::LoadSceneMode::Additive);
    ASSERT_TRUE(harness.runUntil([] { return !other().interactable; }, 3));
    // Confirms that the block took hold of the second scene's button; otherwise closing that scene
    // would prove nothing about the release.
    ASSERT_FALSE(qel::engine().find("OverBtn")->getComponent<qel::Button>()->interactable);
    harness.engine().scenes().unloadSceneAsync(9);
    // The block still remembers a button that no longer exists, and the release has to pass over
    // it and reach the one that remains.
    ASSERT_TRUE(harness.runUntil([] { return other().interactable; }, 8));
    EXPECT_FALSE(qel::engine().findIncludingInactive("OverBtn"));
}

}  // namespace
}  // namespace nativetest
