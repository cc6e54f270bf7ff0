// The sandbox behind the ad network headers: plans (probability under a fixed seed, outcome lists,
// latency), delivery on later frames only, and full-screen ads that stay up until closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdMob.h"
#include "platform/ads/AdSandbox.h"
#include "platform/ads/AudienceNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Timeline.h"
#include "tests/support/EngineHarness.h"

using namespace qel;

namespace {

// Fields not passed keep the defaults of AdPlan, so a test that needs an outcome list or native
// content sets it on the returned copy. A negative showSeconds keeps the ad up until something
// closes it; zero makes its close due in the very next frame.
AdPlan planOf(double fill, double latency = 0.5, double showSeconds = 3.0) {
    AdPlan p;
    p.fillProbability = fill;
    p.latency = latency;
    p.showSeconds = showSeconds;
    return p;
}

// Flattens one network's "ad" events into "format/op" strings in timeline order, so that a test
// can compare a whole sequence at once. A missing, extra or misplaced event then fails the
// comparison.
std::vector<std::string> ops(std::string_view network) {
    std::vector<std::string> out;
    for (const auto* e : Timeline::global().find("ad", {{"network", network}})) out.push_back(e->str("format") + "/" + e->str("op"));
    return out;
}

// Loads `n` AdMob interstitials at once and answers which of them filled.
std::vector<bool> fillsOf(qeltest::EngineHarness& h, int n) {
    // The handlers share ownership of the vector, so their writes stay valid however long an ad
    // lives. An ad that never reports a load keeps its initial false.
    auto results = std::make_shared<std::vector<bool>>(n, false);
    std::vector<std::shared_ptr<admob::InterstitialAd>> ads;
    for (int i = 0; i < n; ++i) {
        auto ad = std::make_shared<admob::InterstitialAd>("unit");
        ad->OnAdLoaded.add([results, i] { (*results)[i] = true; });
        ad->LoadAd({});
        // The ads must be held until the run below is over: a released object hears no load
        // outcome, so its slot would read as no fill.
        ads.push_back(ad);
    }
    // One second is longer than planOf's default latency of 0.5, so the outcomes are in before the
    // results are copied out.
    h.runFor(1.0);
    return *results;
}

TEST(AdSandboxTest, FillProbabilityIsReproducibleUnderAFixedSeed) {
    std::vector<bool> first, second;
    {
        // Both blocks build the harness with the same arguments, and the first harness is gone
        // before the second one starts, so neither run continues the other's draws.
        qeltest::EngineHarness h(60, 42);
        AdSandbox::setPlan("admob", "interstitial", planOf(0.5));
        first = fillsOf(h, 40);
    }
    {
        // The plan is set once more after this, because a plan does not survive into a new run.
        qeltest::EngineHarness h(60, 42);
        AdSandbox::setPlan("admob", "interstitial", planOf(0.5));
        second = fillsOf(h, 40);
    }
    EXPECT_EQ(first, second);
    const auto filled = std::count(first.begin(), first.end(), true);
    // Equal runs alone would also pass if the probability were ignored and every load filled. At
    // 0.5, about 20 of 40 should fill with a standard deviation near 3.2, so 6 to 34 leaves more
    // than four deviations on either side.
    EXPECT_GT(filled, 5);
    EXPECT_LT(filled, 35);
}

TEST(AdSandboxTest, CertainProbabilitiesNeverDraw) {
    // The values outside 0 to 1 must act like the nearer end: -1.0 fills none of the 20 loads and
    // 2.0 fills them all.
    for (double p : {0.0, 1.0, -1.0, 2.0}) {
        qeltest::EngineHarness h;
        AdSandbox::setPlan("admob", "interstitial", planOf(p));
        const auto fills = fillsOf(h, 20);
        EXPECT_EQ(std::count(fills.begin(), fills.end(), true), p >= 1 ? 20 : 0) << p;
    }
}

TEST(AdSandboxTest, OutcomeListIsConsumedInOrderThenTheProbabilityApplies) {
    qeltest::EngineHarness h;
    AdPlan p = planOf(1.0);
    p.outcomes = {AdLoadOutcome::NoFill, AdLoadOutcome::Fill, AdLoadOutcome::NoFill};
    AdSandbox::setPlan("admob", "interstitial", p);
    // The loads are made in index order. The list answers the first three with no fill, fill, no
    // fill; it is then used up, and the probability of 1.0 fills the last two.
    EXPECT_EQ(fillsOf(h, 5), (std::vector<bool>{false, true, false, true, true}));
    // Another format of the same network keeps its own plan.
    EXPECT_TRUE(AdSandbox::plan("admob", "banner").outcomes.empty());
}

TEST(AdSandboxTest, LoadOutcomeArrivesAfterTheLatencyOfRealTime) {
    qeltest::EngineHarness h;
    AdSandbox::setPlan("fb", "interstitial", planOf(1.0, 0.5));
    auto ad = std::make_shared<audience::InterstitialAd>("placement");
    // A negative time means the load has not been heard yet, which the first check below relies
    // on.
    double loadedAt = -1;
    ad->InterstitialAdDidLoad = [&] { loadedAt = Engine::instance().realTime(); };
    // Without Register the object would hear no callback, and loadedAt would stay at -1.
    ad->Register(Engine::instance().create("host"));
    Engine::instance().setTimeScale(0);  // latency runs on real time, not on the frozen game clock
    ad->LoadAd();
    // The two runs straddle the latency: 0.45 seconds is short of 0.5, and the further 0.1 reaches
    // 0.55.
    h.runFor(0.45);
    EXPECT_LT(loadedAt, 0);
    EXPECT_FALSE(ad->IsValid());
    h.runFor(0.1);
    // Delivery happens on the first frame at or after the due time, so it may be late by up to one
    // step but not early. The 1e-6 absorbs rounding in the summed frame times.
    EXPECT_GE(loadedAt, 0.5 - 1e-6);
    EXPECT_LT(loadedAt, 0.5 + h.step() + 1e-6);
    EXPECT_TRUE(ad->IsValid());
}

TEST(AdSandboxTest, NothingIsDeliveredInsideTheCallOrInTheSameFrame) {
    qeltest::EngineHarness h;
    // With no latency and no show time everything is due at once, so only the rule of waiting for
    // a later frame can keep the events apart.
    AdSandbox::setPlan("admob", "interstitial", planOf(1.0, 0.0, 0.0));
    auto ad = std::make_shared<admob::InterstitialAd>("unit");
    // Each event is stored with the frame in which it was heard, which lets the final check
    // compare order and frame together.
    std::vector<std::pair<std::string, std::int64_t>> heard;
    auto note = [&](const char* what) { heard.emplace_back(what, Engine::instance().frameCount()); };
    // Show is called from inside the loaded event: its opening and close still wait for the next frame.
    ad->OnAdLoaded.add([&] {
        note("loaded");
        ad->Show();
        // Still one entry after Show returns: had the opening been raised inside the call, note
        // would already have added a second.
        EXPECT_EQ(heard.size(), 1u);
    });
    ad->OnAdOpening.add([&] { note("opening"); });
    ad->OnAdClosed.add([&] { note("closed"); });
    ad->LoadAd({});
    EXPECT_TRUE(heard.empty());
    h.frame();
    // This has to be an ASSERT, as heard[0] is read further down and an empty vector would make
    // that invalid.
    ASSERT_EQ(heard.size(), 1u);
    h.frame();
    const std::int64_t f = heard[0].second;
    // The loaded event comes in frame f. Show, called there, puts the opening in f + 1, and since
    // the show time is zero the close is due in that same frame, after the opening.
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::int64_t>>{{"loaded", f}, {"opening", f + 1}, {"closed", f + 1}}));
}

TEST(AdSandboxTest, ShownAdStaysUpForItsPlannedTime) {
    qeltest::EngineHarness h;
    AdSandbox::setPlan("admob", "interstitial", planOf(1.0, 0.1, 2.0));
    auto ad = std::make_shared<admob::InterstitialAd>("unit");
    bool closed = false;
    ad->OnAdClosed.add([&] { closed = true; });
    ad->LoadAd({});
    // The load arrives after 0.1 seconds, so the ad is ready when Show is called.
    h.runFor(0.2);
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());  // shown once
    // Counted from Show, 1.9 seconds is just inside the planned 2.0 and the next 0.2 goes past it
    // to 2.1. This brackets the moment of closing.
    h.runFor(1.9);
    EXPECT_TRUE(AdSandbox::isShowing("admob", "interstitial"));
    EXPECT_FALSE(closed);
    h.runFor(0.2);
    EXPECT_FALSE(AdSandbox::anyShowing());
    EXPECT_TRUE(closed);
    // The opening leaves no entry of its own on the timeline; there the show is followed directly
    // by the closed event.
    EXPECT_EQ(ops("admob"), (std::vector<std::string>{"interstitial/load", "interstitial/loaded", "interstitial/show",
                                                      "interstitial/closed"}));
}

TEST(AdSandboxTest, AdWithoutShowTimeStaysUntilTheHostClosesIt) {
    qeltest::EngineHarness h;
    AdSandbox::setPlan("admob", "interstitial", planOf(1.0, 0.1, -1));
    auto ad = std::make_shared<admob::InterstitialAd>("unit");
    bool closed = false;
    ad->OnAdClosed.add([&] { closed = true; });
    ad->LoadAd({});
    h.runFor(0.2);
    ad->Show();
    // Ten minutes is far beyond any show time used in these tests, so an ad with -1 that closed by
    // a timer would be caught.
    h.runFor(600);
    EXPECT_TRUE(AdSandbox::isShowing("admob"));
    // A close request for a network with nothing on screen answers false and must leave the ad of
    // the other network alone.
    EXPECT_FALSE(AdSandbox::closeShown("fb"));
    EXPECT_TRUE(AdSandbox::closeShown("admob"));
    EXPECT_FALSE(closed);  // the close is an event: heard in the next frame
    h.frame();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(AdSandbox::isShowing("admob"));
    // The return value tells whether there was an ad to close, so once the close has been
    // delivered a second request answers false.
    EXPECT_FALSE(AdSandbox::closeShown("admob"));
}

TEST(AdSandboxTest, TheHostSeesWhatIsOnScreenAndClosesTheOneItChose) {
    qeltest::EngineHarness h;
    AdSandbox::setPlan("admob", "interstitial", planOf(1.0, 0.1, -1));
    AdSandbox::setPlan("admob", "rewarded", planOf(1.0, 0.1, 2.0));
    // present puts an ad on screen without a load before it and returns the id that closeShownId
    // takes. The show times still come from the pairs' plans, which is why the first ad has no end
    // and the second has 2.0 seconds.
    const int first = AdSandbox::present("admob", "interstitial", {});
    const int second = AdSandbox::present("admob", "rewarded", {});
    auto shown = AdSandbox::shown();
    ASSERT_EQ(shown.size(), 2u);
    // The list runs from oldest to newest, so index 0 is the interstitial and index 1 the rewarded
    // ad.
    EXPECT_EQ(shown[0].id, first);
    EXPECT_LT(shown[0].secondsLeft, 0) << "stays until closed";
    EXPECT_NEAR(shown[1].secondsLeft, 2.0, 1e-6);
    // The newest is closed by its id, though the network's oldest is another.
    EXPECT_TRUE(AdSandbox::closeShownId(second));
    EXPECT_FALSE(AdSandbox::closeShownId(second)) << "already closing";
    // The closing ad leaves the list at once, before the frame in which its close is delivered. A
    // host that redraws from shown() therefore doesn't offer it again.
    ASSERT_EQ(AdSandbox::shown().size(), 1u);
    h.frame();
    EXPECT_EQ(AdSandbox::shown().front().id, first);
    EXPECT_EQ(Timeline::global().count("ad", {{"format", "rewarded"}, {"op", "closed"}}), 1u);
    // An id that was never handed out is answered with false, and that is not an error.
    EXPECT_FALSE(AdSandbox::closeShownId(12345));
}

TEST(AdSandboxTest, BannersOnScreenAreThoseLoadedAndNotHidden) {
    qeltest::EngineHarness h;
    // The sandbox files a banner of size SmartBanner under a format of its own, so it needs a plan
    // for "smart_banner"; one for "banner" would not reach it.
    AdSandbox::setPlan("admob", "smart_banner", planOf(1.0, 0.1));
    AdSandbox::setPlan("fb", "banner", planOf(1.0, 0.1));
    auto admobBanner = std::make_shared<admob::BannerView>("unit", admob::AdSize::SmartBanner, admob::AdPosition::Top);
    auto fbBanner = std::make_shared<audience::AdView>("placement", audience::AdSize::BANNER_HEIGHT_50);
    GameObject& holder = h.engine().create("BannerHolder");
    fbBanner->Register(holder);
    admobBanner->LoadAd({});
    fbBanner->LoadAd();
    EXPECT_TRUE(AdSandbox::banners().empty()) << "nothing before the loads complete";
    h.runFor(0.3);
    ASSERT_EQ(AdSandbox::banners().size(), 1u) << "the AdMob view shows itself once loaded; the other waits for Show";
    EXPECT_EQ(AdSandbox::banners()[0].format, "smart_banner");
    EXPECT_EQ(AdSandbox::banners()[0].place, AdSandbox::BannerOnScreen::Place::Top);
    // The screen has to be set before the position is read: the offset passed to Show is in units,
    // and turning it into a fraction takes both the height and the pixels per unit.
    AdSandbox::setScreen(1000, 2.0);
    ASSERT_TRUE(fbBanner->Show(250));
    auto banners = AdSandbox::banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[1].place, AdSandbox::BannerOnScreen::Place::At);
    EXPECT_DOUBLE_EQ(banners[1].top, 0.5) << "250 units of 2 pixels on a 1000-pixel screen";
    // Hide takes the view off the list although the object still exists and stays loaded; the one
    // banner left is the "fb" one.
    admobBanner->Hide();
    EXPECT_EQ(AdSandbox::banners().size(), 1u);
    // This drops the test's only reference. The banner must vanish even though it was registered
    // with holder, so neither the holder nor the sandbox may keep it alive.
    fbBanner.reset();
    EXPECT_TRUE(AdSandbox::banners().empty()) << "a released banner is off screen";
}

TEST(AdSandboxTest, DestroyedAdKeepsItsScreenButHearsNothing) {
    qeltest::EngineHarness h;
    AdSandbox::setPlan("admob", "interstitial", planOf(1.0, 0.1, 0.5));
    auto ad = std::make_shared<admob::InterstitialAd>("unit");
    int heard = 0;
    ad->OnAdClosed.add([&] { ++heard; });
    ad->LoadAd({});
    h.runFor(0.2);
    ad->Show();
    // Destroy silences the handlers but doesn't take down the ad already on screen. That ad runs
    // out its 0.5 seconds, and its close still reaches the timeline exactly once.
    ad->Destroy();
    h.runFor(1.0);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(Timeline::global().count("ad", {{"network", "admob"}, {"op", "closed"}}), 1u);
}

TEST(AdSandboxTest, ReleasedOrDestroyedObjectHearsNoLoadOutcome) {
    qeltest::EngineHarness h;
    AdSandbox::setPlan("admob", "banner", planOf(1.0));
    auto destroyed = std::make_shared<admob::BannerView>("unit", admob::AdSize::Banner, admob::AdPosition::Bottom);
    bool heard = false;
    destroyed->OnAdLoaded.add([&] { heard = true; });
    destroyed->LoadAd({});
    // Two ways of losing interest are covered: this object is destroyed while a reference to it
    // remains, and the next one loses its last reference without Destroy.
    destroyed->Destroy();
    auto released = std::make_shared<admob::BannerView>("unit", admob::AdSize::Banner, admob::AdPosition::Bottom);
    released->LoadAd({});
    released.reset();
    h.runFor(1.0);
    EXPECT_FALSE(heard);
    // The outcome is dropped altogether and not merely kept from the handler: the timeline shows
    // no loaded event for either banner.
    EXPECT_EQ(Timeline::global().count("ad", {{"op", "loaded"}}), 0u);
}

TEST(AdSandboxTest, EmptyAdUnitAlwaysFails) {
    qeltest::EngineHarness h;
    AdSandbox::setPlan("fb", "interstitial", planOf(1.0));
    // The plan fills every load, so the failure can only come from the empty placement.
    auto ad = std::make_shared<audience::InterstitialAd>("");
    std::string error;
    ad->InterstitialAdDidFailWithError = [&](const std::string& e) { error = e; };
    ad->Register(Engine::instance().create("host"));
    ad->LoadAd();
    h.runFor(1.0);
    EXPECT_EQ(error, "Invalid ad unit");
}

TEST(AdSandboxTest, UnregisteredAudienceNetworkObjectHearsNothing) {
    qeltest::EngineHarness h;
    AdSandbox::setPlan("fb", "interstitial", planOf(1.0));
    auto ad = std::make_shared<audience::InterstitialAd>("placement");
    bool heard = false;
    ad->InterstitialAdDidLoad = [&] { heard = true; };
    // Register is left out on purpose. The plan would fill and the run is long enough, so only the
    // missing registration can explain the silence.
    ad->LoadAd();
    h.runFor(1.0);
    EXPECT_FALSE(heard);
}

TEST(AdSandboxTest, RewardedVideoEndsAsPlanned) {
    qeltest::EngineHarness h;
    AdPlan p = planOf(1.0, 0.1, 1.0);
    // One entry is used up by each show. The fourth round finds the list empty and falls back to
    // the rewarded field, which is Skip.
    p.rewardedOutcomes = {RewardOutcome::Complete, RewardOutcome::Skip, RewardOutcome::Fail};
    p.rewarded = RewardOutcome::Skip;
    AdSandbox::setPlan("admob", "rewarded", p);
    // The same object serves all four rounds, so the handlers are added once, before the loop.
    // Adding them inside it would record each event several times.
    auto video = admob::RewardBasedVideoAd::Instance();
    std::vector<std::string> heard;
    video->OnAdOpening.add([&] { heard.push_back("opening"); });
    video->OnAdRewarded.add([&](admob::Reward) { heard.push_back("rewarded"); });
    video->OnAdClosed.add([&] { heard.push_back("closed"); });
    // A complete show gives the reward before the close, and a skipped one has no reward. A failed
    // show raises none of these three events; it appears only as "rewarded/failed" on the
    // timeline.
    const std::vector<std::vector<std::string>> expected = {
        {"opening", "rewarded", "closed"}, {"opening", "closed"}, {}, {"opening", "closed"}};
    for (const auto& want : expected) {
        heard.clear();
        video->LoadAd({}, "unit");
        h.runFor(0.2);
        ASSERT_TRUE(video->IsLoaded());
        video->Show();
        // The 1.2 seconds cover the planned show time of 1.0, so a round is over before the next
        // one loads.
        h.runFor(1.2);
        EXPECT_EQ(heard, want);
    }
    // The reward is on the timeline before the close.
    EXPECT_EQ(ops("admob"),
              (std::vector<std::string>{"rewarded/load", "rewarded/loaded", "rewarded/show", "rewarded/reward", "rewarded/closed",
                                        "rewarded/load", "rewarded/loaded", "rewarded/show", "rewarded/closed",
                                        "rewarded/load", "rewarded/loaded", "rewarded/show", "rewarded/failed",
                                        "rewarded/load", "rewarded/loaded", "rewarded/show", "rewarded/closed"}));
}

TEST(AdSandboxTest, NewRunDropsPendingDeliveriesAndPlans) {
    qeltest::EngineHarness h;
    AdSandbox::setPlan("admob", "interstitial", planOf(1.0, 0.1, -1));
    auto ad = std::make_shared<admob::InterstitialAd>("unit");
    ad->LoadAd({});
    // The load is still 0.1 seconds from its outcome here. The checks below expect the waiting
    // delivery, the plan and the timeline entries to be gone, and running on must not bring the
    // delivery back.
    Engine::instance().newRun();
    EXPECT_EQ(AdSandbox::pendingCount(), 0u);
    EXPECT_EQ(AdSandbox::plan("admob", "interstitial").showSeconds, AdPlan{}.showSeconds);
    h.runFor(1.0);
    EXPECT_EQ(Timeline::global().count("ad"), 0u);
}

TEST(AdSandboxTest, NewRunLeavesNoShownAdOrDeviceFact) {
    qeltest::EngineHarness h;
    std::vector<std::string> heard;
    // One ad waits for the host and the other would end by itself after 0.5 seconds. Neither
    // callback may run after the restart, whether by timeout or by a close request.
    AdSandbox::present("admob", "interstitial", -1, [&] { heard.push_back("host closed"); });
    AdSandbox::present("admob", "rewarded", 0.5, [&] { heard.push_back("timed out"); });
    AdSandbox::setUnityAdsSupported(false);
    AdSandbox::setScreen(1280, 2.0);
    Engine::instance().newRun();
    EXPECT_FALSE(AdSandbox::anyShowing());
    EXPECT_FALSE(AdSandbox::closeShown("admob"));
    // The values set above were false, 1280 and 2.0. A new run puts the defaults back, so a device
    // fact set in one run can't leak into the next.
    EXPECT_TRUE(AdSandbox::unityAdsSupported());
    EXPECT_EQ(AdSandbox::screenHeightPixels(), 1920);
    EXPECT_DOUBLE_EQ(AdSandbox::pixelsPerUnit(), 3.0);
    h.runFor(1.0);
    EXPECT_TRUE(heard.empty());
}

// A delivery or a close whose callback starts a new run (a host restarting the app) ends that frame's
// drain: what else was due with it belongs to the old run.
TEST(AdSandboxTest, NewRunStartedInsideADrainDropsTheRestOfIt) {
    struct Case {
        const char* name;
        bool restartOnClose;
    };
    for (const Case c : {Case{"delivery", false}, Case{"close", true}}) {
        SCOPED_TRACE(c.name);
        qeltest::EngineHarness h;
        std::vector<std::string> heard;
        // The name is recorded before newRun, and the restart happens while the sandbox is still
        // working through what is due in that frame.
        auto restart = [&heard](const char* what) {
            heard.push_back(what);
            Engine::instance().newRun();
        };
        if (c.restartOnClose) {
            // With a show time of zero both closes fall due in the same frame, so the second is
            // waiting when the first one restarts the run.
            AdSandbox::present("admob", "interstitial", 0, [&] { restart("first"); });
            AdSandbox::present("admob", "rewarded", 0, [&] { heard.push_back("second"); });
        } else {
            // The second delivery and the close of the ad are both due together with the first.
            // The restart must therefore drop the rest of the deliveries and the closes as well.
            AdSandbox::later(0, [&] { restart("first"); });
            AdSandbox::later(0, [&] { heard.push_back("second"); });
            AdSandbox::present("admob", "interstitial", 0, [&] { heard.push_back("closed"); });
        }
        h.runFor(1.0);
        EXPECT_EQ(heard, std::vector<std::string>{"first"});
        EXPECT_EQ(AdSandbox::pendingCount(), 0u);
        EXPECT_FALSE(AdSandbox::anyShowing());
    }
}

// A chain of units where the first fails and the second fills; a unit without a plan of its own, and a
// load without a unit, draw from the pair's plan.
TEST(AdSandboxTest, AdUnitsWithPlansOfTheirOwn) {
    qeltest::EngineHarness h;
    // The pair's plan never fills and has the longest latency, so "third", which has no plan of
    // its own, can be told apart by time as well as by outcome.
    AdSandbox::setPlan("fb", "native", planOf(0.0, 0.5));
    AdSandbox::setUnitPlan("fb", "native", "first", planOf(0.0, 0.1));
    AdSandbox::setUnitPlan("fb", "native", "second", planOf(1.0, 0.2));
    std::vector<std::string> heard;
    for (const char* unit : {"first", "second", "third"}) {
        AdSandbox::load("fb", "native", std::string(unit), {}, [&heard, unit](bool filled, const std::string&) {
            heard.push_back(std::string(unit) + (filled ? " fill" : " nofill"));
        });
    }
    // At 0.3 seconds the units with latencies 0.1 and 0.2 have answered, and the one with 0.5 has
    // not. The next run reaches 0.6 and brings it in.
    h.runFor(0.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"first nofill", "second fill"}));
    h.runFor(0.3);
    EXPECT_EQ(heard.back(), "third nofill");
    EXPECT_EQ(Timeline::global().count("ad", {{"op", "loaded"}, {"unit", "second"}}), 1u);
    EXPECT_EQ(Timeline::global().count("ad", {{"op", "failed"}, {"unit", "first"}, {"error", "No fill"}}), 1u);
    EXPECT_FALSE(AdSandbox::nextFill("fb", "native"));

    AdSandbox::setDefaultPlan(planOf(1.0));
    // This unit's own plan had a probability of 0.0, so a fill can only come from the new default.
    EXPECT_TRUE(AdSandbox::nextFill("fb", "native", "first")) << "a new default drops the units' plans";
}

TEST(AdSandboxTest, NativeAdCarriesThePlannedContentRegistersByRoleAndIsReleased) {
    qeltest::EngineHarness h;
    // Only two of the native fields are set. The others keep their NativeAdContent defaults, which
    // the check on CallToAction relies on.
    AdPlan p = planOf(1.0, 0.1);
    p.native.advertiserName = "Tank Wars";
    p.native.adChoicesLink = "https://choices.example/x";
    AdSandbox::setUnitPlan("fb", "native", "unit", p);
    GameObject& owner = engine().create("Panel");
    GameObject& media = engine().create("Media");
    auto ad = std::make_shared<audience::NativeAd>("unit");
    ad->Register(owner);
    int loads = 0;
    ad->NativeAdDidLoad = [&loads] { ++loads; };
    ad->LoadAd();
    h.runFor(0.2);
    ASSERT_EQ(loads, 1);
    EXPECT_EQ(ad->AdvertiserName, "Tank Wars");
    EXPECT_EQ(ad->CallToAction, NativeAdContent{}.callToAction);

    // Roles and object names are recorded as two comma-separated lists in the order given here, so
    // the first role belongs to the first object.
    ad->RegisterGameObjectForImpression(owner, {{&media, audience::NativeRole::MediaView}, {&owner, audience::NativeRole::CallToAction}});
    EXPECT_EQ(Timeline::global().count("ad", {{"format", "native"}, {"op", "show"}, {"unit", "unit"},
                                              {"roles", "media_view,call_to_action"}, {"objects", "Media,Panel"}}),
              1u);
    audience::AdChoices& choices = owner.addComponent<audience::AdChoices>();
    choices.SetNativeAd(ad);
    EXPECT_EQ(choices.link(), "https://choices.example/x");

    ad->Release();
    // A repeated Release must be harmless and must not record a second release event.
    ad->Release();
    EXPECT_EQ(Timeline::global().count("ad", {{"format", "native"}, {"op", "release"}}), 1u);
    EXPECT_FALSE(ad->IsValid());
}

TEST(AdSandboxTest, ScenarioSpellings) {
    EXPECT_EQ(parseAdLoadOutcome("fill"), AdLoadOutcome::Fill);
    EXPECT_EQ(parseAdLoadOutcome("nofill"), AdLoadOutcome::NoFill);
    EXPECT_EQ(parseRewardOutcome("complete"), RewardOutcome::Complete);
    EXPECT_EQ(parseRewardOutcome("skip"), RewardOutcome::Skip);
    EXPECT_EQ(parseRewardOutcome("fail"), RewardOutcome::Fail);
    // Matching is exact: case, spaces and length all count, so "Fill" and "completed" are refused
    // along with the empty string. The parsers answer with an empty result and not with a default
    // outcome.
    for (const char* bad : {"", "Fill", "no fill", "completed"}) {
        EXPECT_FALSE(parseAdLoadOutcome(bad)) << bad;
        EXPECT_FALSE(parseRewardOutcome(bad)) << bad;
    }
}

}  // namespace
