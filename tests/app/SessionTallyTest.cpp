// A run's tally over hand-built timelines: what counts as a load call and its answer, an ad on screen,
// and how each placement request ended. One table per figure; every row also checks that the figure
// adds up (answers never above load calls, served and not served making the requests).

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/SessionTally.h"
#include "platform/engine/Engine.h"
#include "tests/support/EngineHarness.h"

namespace {

using app::RunTally;
using Input = std::function<void(qeltest::EngineHarness&)>;

// The inputs a run's tally hears: a frame passing, a timeline event, the walks' and the sandbox's reports.
Input frame() {
    return [](qeltest::EngineHarness& h) { h.frame(); };
}
Input ad(const char* network, const char* format, const char* op) {
    return [=](qeltest::EngineHarness&) { qel::record("ad", {{"network", network}, {"format", format}, {"op", op}}); };
}
Input asked(const char* network, const char* format, bool coalesced = false) {
    return [=](qeltest::EngineHarness&) { qel::AdSandbox::observer()->loadAsked(network, format, coalesced); };
}
Input answered(const char* network, const char* format, bool filled) {
    return [=](qeltest::EngineHarness&) { qel::AdSandbox::observer()->loadAnswered(network, format, filled); };
}
Input dropped(const char* network, const char* format) {
    return [=](qeltest::EngineHarness&) { qel::AdSandbox::observer()->loadDropped(network, format); };
}
Input presented(const char* network, const char* format) {
    return [=](qeltest::EngineHarness&) { qel::AdSandbox::observer()->presented(network, format); };
}
Input requested(Placement p) {
    return [=](qeltest::EngineHarness&) { PlacementTrace::requested(p); };
}
Input offered(AdNetwork n, bool ready) {
    return [=](qeltest::EngineHarness&) { PlacementTrace::offered(n, ready, !ready); };
}
Input served(AdNetwork n) {
    return [=](qeltest::EngineHarness&) { PlacementTrace::served(n); };
}
Input fellBack(FallbackStage s) {
    return [=](qeltest::EngineHarness&) { PlacementTrace::fellBack(s); };
}
Input unserved(const char* why) {
    return [=](qeltest::EngineHarness&) { PlacementTrace::unserved(why); };
}

RunTally play(const std::vector<Input>& inputs, bool keepWalks = false) {
    qeltest::EngineHarness h(10);
    app::SessionTally tally(keepWalks);
    for (const Input& in : inputs) in(h);
    return tally.finish(qel::engine().realTime());
}

// ---- per network and format: load calls and what answered them

struct LoadCase {
    const char* name;
    std::vector<Input> inputs;
    const char* network;
    const char* format;
    int loads, coalesced, filled, failed, dropped, unanswered;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class TallyLoads : public ::testing::TestWithParam<LoadCase> {};

TEST_P(TallyLoads, EachLoadCallIsAnsweredOnceOrCountedApart) {
    const LoadCase& c = GetParam();
    const RunTally t = play(c.inputs);
    const app::FormatTally& f = t.networks.at(c.network).at(c.format);
    EXPECT_EQ(f.loads, c.loads);
    EXPECT_EQ(f.coalesced, c.coalesced);
    EXPECT_EQ(f.filled, c.filled);
    EXPECT_EQ(f.failed, c.failed);
    EXPECT_EQ(f.dropped, c.dropped);
    EXPECT_EQ(f.unanswered(), c.unanswered);
    EXPECT_LE(f.filled + f.failed, f.loads - f.coalesced - f.dropped) << "an answer answers one load call";
}

INSTANTIATE_TEST_SUITE_P(
    Figures, TallyLoads,
    ::testing::Values(
        LoadCase{"AnsweredWithAFill", {asked("admob", "interstitial"), frame(), answered("admob", "interstitial", true)}, "admob",
                 "interstitial", 1, 0, 1, 0, 0, 0},
        // A second load while one is in flight is answered by the first: not a no-fill of its own.
        LoadCase{"AskedAgainWhileInFlight",
                 {asked("applovin", "interstitial"), asked("applovin", "interstitial", true), frame(),
                  answered("applovin", "interstitial", false)},
                 "applovin", "interstitial", 2, 1, 0, 1, 0, 0},
        // A load of an ad object replaced before its answer never hears one.
        LoadCase{"SupersededByANewAdObject",
                 {asked("fb", "interstitial"), asked("fb", "interstitial"), frame(), dropped("fb", "interstitial"),
                  answered("fb", "interstitial", true)},
                 "fb", "interstitial", 2, 0, 1, 0, 1, 0},
        LoadCase{"StillLoadingWhenTheRunEnds", {asked("chartboost", "rewarded")}, "chartboost", "rewarded", 1, 0, 0, 0, 0, 1},
        // Formats are counted apart: the native loads do not thin fb's interstitial fill rate.
        LoadCase{"FormatsApart",
                 {asked("fb", "native"), asked("fb", "interstitial"), answered("fb", "native", false),
                  answered("fb", "interstitial", true)},
                 "fb", "native", 1, 0, 0, 1, 0, 0},
        LoadCase{"SplashFetchedByItsShow",
                 {ad("startapp", "splash", "show"), asked("startapp", "splash"), frame(), answered("startapp", "splash", true)},
                 "startapp", "splash", 1, 0, 1, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- ads on screen, clicks, rewards and the first ad

struct ScreenCase {
    const char* name;
    std::vector<Input> inputs;
    const char* network;
    const char* format;
    int shows, clicks, rewards;
    int firstAdFrame;  // 0: no ad on screen
    int bannerShows = 0;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class TallyScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(TallyScreen, CountsWhatWasReallyOnScreen) {
    const ScreenCase& c = GetParam();
    const RunTally t = play(c.inputs);
    const app::FormatTally& f = t.networks.at(c.network).at(c.format);
    EXPECT_EQ(f.shows, c.shows);
    EXPECT_EQ(f.clicks, c.clicks);
    EXPECT_EQ(f.rewards, c.rewards);
    EXPECT_EQ(t.rewardedCompletions, c.rewards);
    EXPECT_EQ(t.bannerShows, c.bannerShows);
    if (c.firstAdFrame == 0) {
        EXPECT_FALSE(t.firstAdAt);
    } else {
        ASSERT_TRUE(t.firstAdAt);
        EXPECT_DOUBLE_EQ(*t.firstAdAt, c.firstAdFrame / 10.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Figures, TallyScreen,
    ::testing::Values(
        // A show call of a network with nothing loaded is recorded, and shows nothing.
        ScreenCase{"ShowCallWithNothingLoaded", {frame(), ad("applovin", "interstitial", "show")}, "applovin", "interstitial", 0, 0, 0, 0},
        ScreenCase{"PresentedWithAClick",
                   {frame(), ad("fb", "interstitial", "show"), presented("fb", "interstitial"), frame(), ad("fb", "interstitial", "clicked")},
                   "fb", "interstitial", 1, 1, 0, 1},
        ScreenCase{"BannerShown", {frame(), frame(), ad("admob", "smart_banner", "show")}, "admob", "smart_banner", 1, 0, 0, 2, 1},
        ScreenCase{"NativeRegistered", {frame(), ad("fb", "native", "show")}, "fb", "native", 1, 0, 0, 1},
        ScreenCase{"RewardedWatchedToItsEnd",
                   {frame(), ad("unityad", "rewarded", "show"), presented("unityad", "rewarded"), frame(), ad("unityad", "rewarded", "reward")},
                   "unityad", "rewarded", 1, 0, 1, 1},
        ScreenCase{"SplashOnScreenOnceLoaded",
                   {frame(), ad("startapp", "splash", "show"), asked("startapp", "splash"), frame(), frame(),
                    answered("startapp", "splash", true), presented("startapp", "splash")},
                   "startapp", "splash", 1, 0, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- how each placement request ended

struct OutcomeCase {
    const char* name;
    std::vector<Input> inputs;
    const char* placement;
    std::map<std::string, int> networks;
    std::map<int, int> steps;
    std::map<int, int> inHouse;
    const char* notServed;  // part of the one reason, "" when every request was served
    int requests = 1;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class TallyOutcomes : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(TallyOutcomes, EveryRequestEndsOneWay) {
    const OutcomeCase& c = GetParam();
    const RunTally t = play(c.inputs);
    const app::PlacementTally& p = t.placements.at(c.placement);
    EXPECT_EQ(p.requests, c.requests);
    EXPECT_EQ(p.networks, c.networks);
    EXPECT_EQ(p.steps, c.steps);
    EXPECT_EQ(p.inHouse, c.inHouse);
    EXPECT_EQ(p.served() + p.unserved(), p.requests);
    if (*c.notServed) {
        ASSERT_EQ(p.notServed.size(), 1u);
        EXPECT_NE(p.notServed.begin()->first.find(c.notServed), std::string::npos) << p.notServed.begin()->first;
    } else {
        EXPECT_TRUE(p.notServed.empty()) << p.notServed.begin()->first;
    }
}

const std::vector<Input> kStartAppStage = {requested(Placement::Gameplay), offered(AdNetwork::Facebook, false),
                                           offered(AdNetwork::StartApp, true), ad("startapp", "interstitial", "show"),
                                           presented("startapp", "interstitial"), served(AdNetwork::StartApp),
                                           fellBack(FallbackStage::StartApp)};

std::vector<Input> startAppTrap(bool filled) {
    return {requested(Placement::Gameplay), offered(AdNetwork::StartApp, true), ad("startapp", "splash", "show"),
            asked("startapp", "splash"), served(AdNetwork::StartApp), frame(), answered("startapp", "splash", filled)};
}

INSTANTIATE_TEST_SUITE_P(
    Figures, TallyOutcomes,
    ::testing::Values(
        OutcomeCase{"ServedAtTheSecondStep",
                    {requested(Placement::Selection), offered(AdNetwork::Facebook, false), offered(AdNetwork::Admob, true),
                     ad("admob", "interstitial", "show"), presented("admob", "interstitial"), served(AdNetwork::Admob)},
                    "selection", {{"admob", 1}}, {{1, 1}}, {}, ""},
        // The StartApp stage shows through the network: the stage served it, once, and not the walk.
        OutcomeCase{"StartAppStageCountsOnce", kStartAppStage, "gameplay", {}, {}, {{1, 1}}, ""},
        OutcomeCase{"GifStage", {requested(Placement::Exit), fellBack(FallbackStage::Gif)}, "exit", {}, {}, {{2, 1}}, ""},
        OutcomeCase{"FullScreenPictureStage", {requested(Placement::Exit), fellBack(FallbackStage::FullScreen)}, "exit", {}, {}, {{3, 1}}, ""},
        OutcomeCase{"BudgetSpent",
                    {requested(Placement::Gameplay), offered(AdNetwork::Facebook, false),
                     unserved("nothing was ready and the in-house fallback's budget of stages is spent"), fellBack(FallbackStage::Nothing)},
                    "gameplay", {}, {}, {}, "budget"},
        // "startapp" in an interstitial order shows StartApp's splash ad and ends the walk.
        OutcomeCase{"StartAppTokenWhoseSplashFails", startAppTrap(false), "gameplay", {}, {}, {}, "did not fill; the walk ends on it"},
        OutcomeCase{"StartAppTokenWhoseSplashFills", startAppTrap(true), "gameplay", {{"startapp", 1}}, {{0, 1}}, {}, ""},
        OutcomeCase{"SplashStillLoadingAtTheEnd",
                    {requested(Placement::Splash), offered(AdNetwork::StartApp, true), ad("startapp", "splash", "show"),
                     asked("startapp", "splash"), served(AdNetwork::StartApp)},
                    "splash", {}, {}, {}, "still loading"},
        // A network that says it is ready but whose show opens nothing has not served.
        OutcomeCase{"ReadyButTheShowPutNothingOnScreen",
                    {requested(Placement::RewardedVideo), offered(AdNetwork::Facebook, true), ad("fb", "rewarded", "show"),
                     served(AdNetwork::Facebook)},
                    "rewarded", {}, {}, {}, "put no ad on screen"},
        OutcomeCase{"BannerShownByTheWalk",
                    {requested(Placement::Banner), offered(AdNetwork::Admob, true), ad("admob", "banner", "show"), served(AdNetwork::Admob)},
                    "banner", {{"admob", 1}}, {{0, 1}}, {}, ""},
        // A second request while the first one's splash ad loads: each is decided by its own ad.
        OutcomeCase{"ARequestWhileAnotherWaitsForItsSplashAd",
                    {requested(Placement::Gameplay), offered(AdNetwork::StartApp, true), ad("startapp", "splash", "show"),
                     asked("startapp", "splash"), served(AdNetwork::StartApp), requested(Placement::Gameplay),
                     offered(AdNetwork::Facebook, true), ad("fb", "interstitial", "show"), presented("fb", "interstitial"),
                     served(AdNetwork::Facebook), frame(), answered("startapp", "splash", true)},
                    "gameplay", {{"fb", 1}, {"startapp", 1}}, {{0, 2}}, {}, "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The walk of each request, step by step, as `qel-ads trace` prints it; the first served time of a
// placement is when its ad came on screen.
TEST(TallyWalks, KeepsEveryStepOfARequestInOrderWhenAsked) {
    const RunTally t = play({frame(), requested(Placement::Gameplay),
                             [](qeltest::EngineHarness&) { PlacementTrace::position(0, "fb"); }, offered(AdNetwork::Facebook, false),
                             [](qeltest::EngineHarness&) { PlacementTrace::position(1, "nobody"); },
                             [](qeltest::EngineHarness&) { PlacementTrace::skipped("no interstitial network answers to \"nobody\""); },
                             frame(), fellBack(FallbackStage::Gif)},
                            true);
    ASSERT_EQ(t.requests.size(), 1u);
    const app::AdRequestRecord& r = t.requests[0];
    using K = app::WalkStep::Kind;
    std::vector<K> kinds;
    for (const auto& s : r.steps) kinds.push_back(s.kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::Position, K::Offer, K::Position, K::Skip, K::Fallback}));
    EXPECT_TRUE(r.steps[1].askedToLoad);
    EXPECT_EQ(r.outcome, app::RequestOutcome::InHouse);
    EXPECT_DOUBLE_EQ(r.steps.back().rt, 0.2);
    EXPECT_DOUBLE_EQ(t.placements.at("gameplay").firstServedAt.value_or(-1), 0.2);
    // Without the asking, nothing of the walks is kept.
    EXPECT_TRUE(play(kStartAppStage).requests.empty());
}

}  // namespace
