// A run's tally of the ad networks' events: what counts as a load request, a fill and an ad on screen.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/SessionTally.h"
#include "platform/engine/Engine.h"
#include "tests/support/EngineHarness.h"

namespace {

struct Step {
    const char* format;
    const char* op;
};

struct Case {
    const char* name;
    std::vector<Step> events;  // one frame apart, network "startapp"
    int loads, fills, shows;
    int firstAdFrame;          // 0: no ad on screen
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SessionTallyAds : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(SessionTallyAds, CountsRequestsFillsAndAdsOnScreen) {
    qeltest::EngineHarness h(10);
    app::SessionTally tally;
    for (const Step& s : GetParam().events) {
        h.frame();
        qel::record("ad", {{"network", "startapp"}, {"format", s.format}, {"op", s.op}});
    }
    const app::RunTally t = tally.finish(qel::engine().realTime());
    const app::NetworkTally& n = t.networks.at("startapp");
    EXPECT_EQ(n.loads, GetParam().loads);
    EXPECT_EQ(n.fills, GetParam().fills);
    EXPECT_EQ(n.shows, GetParam().shows);
    EXPECT_LE(n.fills, n.loads) << "a fill answers a request";
    if (GetParam().firstAdFrame == 0) {
        EXPECT_FALSE(t.firstAdAt);
    } else {
        ASSERT_TRUE(t.firstAdAt);
        EXPECT_DOUBLE_EQ(*t.firstAdAt, GetParam().firstAdFrame / 10.0);
    }
}

// The splash ad is fetched by its show and is on screen once loaded; other formats are loaded first and
// are on screen when shown.
INSTANTIATE_TEST_SUITE_P(
    Formats, SessionTallyAds,
    ::testing::Values(Case{"InterstitialLoadedThenShown", {{"interstitial", "load"}, {"interstitial", "loaded"}, {"interstitial", "show"}}, 1, 1, 1, 3},
                      Case{"InterstitialUnfilled", {{"interstitial", "load"}, {"interstitial", "failed"}}, 1, 0, 0, 0},
                      Case{"SplashFilled", {{"splash", "show"}, {"splash", "loaded"}, {"splash", "closed"}}, 1, 1, 1, 2},
                      Case{"SplashUnfilled", {{"splash", "show"}, {"splash", "failed"}}, 1, 0, 0, 0},
                      Case{"SplashBesideInterstitials",
                           {{"interstitial", "load"}, {"splash", "show"}, {"interstitial", "load"}, {"interstitial", "loaded"},
                            {"splash", "loaded"}, {"interstitial", "loaded"}},
                           3, 3, 1, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The walk chooses the splash ad when it asks for it; the placement counts as served only if it fills.
TEST(SessionTallyPlacements, TheSplashPlacementIsServedOnceItsAdHasLoaded) {
    for (const char* outcome : {"loaded", "failed"}) {
        qeltest::EngineHarness h(10);
        app::SessionTally tally;
        h.frame();
        PlacementTrace::requested(Placement::Splash);
        PlacementTrace::offered();
        qel::record("ad", {{"network", "startapp"}, {"format", "splash"}, {"op", "show"}});
        PlacementTrace::served(AdNetwork::StartApp);
        // An interstitial chosen meanwhile is on screen at once.
        PlacementTrace::requested(Placement::Gameplay);
        PlacementTrace::offered();
        qel::record("ad", {{"network", "startapp"}, {"format", "interstitial"}, {"op", "show"}});
        PlacementTrace::served(AdNetwork::StartApp);
        h.frame();
        h.frame();
        qel::record("ad", {{"network", "startapp"}, {"format", "splash"}, {"op", outcome}});
        const app::RunTally t = tally.finish(qel::engine().realTime());
        const app::PlacementTally& splash = t.placements.at("splash");
        EXPECT_EQ(splash.requests, 1) << outcome;
        const bool filled = std::string(outcome) == "loaded";
        EXPECT_EQ(splash.served, filled ? 1 : 0) << outcome;
        EXPECT_EQ(splash.shows.count("startapp"), filled ? 1u : 0u) << outcome;
        EXPECT_EQ(splash.firstServedAt.has_value(), filled) << outcome;
        if (filled) {
            EXPECT_DOUBLE_EQ(*splash.firstServedAt, 0.3);
        }
        EXPECT_EQ(t.placements.at("gameplay").served, 1) << outcome;
        EXPECT_DOUBLE_EQ(t.placements.at("gameplay").firstServedAt.value_or(-1), 0.1) << outcome;
    }
}
