// The mediated standard banner: the on-screen rule, the order walk, the round robin and hide_Banner.

#include "adapters/AdsFB_BannerController.h"
#include "mediation/AdsManagerMainMenu.h"
#include "mediation/ApplovinMainMenu.h"
#include "tests/mediation/MediationTest.h"

using namespace mediationtest;
using QelAdSdk::HalvornAds;

namespace {

// Checks which banner networks Load_Banner_Ad asks to load or show, and in what order. A request
// does nothing while a banner is on screen; otherwise it walks the order in slot 3 or, with
// BannerAd_RoundRobin set, continues from ban_attempt. A network without a banner is told to load
// and the request does not wait for it, so that banner can only serve a later request. When
// nothing serves, the built-in banner may stand in, seen here as the "NotATALL Banner" event. The
// tests choose the ready networks in build() and set the order or state before the request.
class BannerTest : public MediationTest {
protected:
    // Banner loads, shows, hides and destroys of the mediated banner networks.
    static std::vector<std::string> bannerCalls(const std::vector<qel::TimelineEvent>& events) {
        std::vector<std::string> out;
        // "loaded" and "failed" are the networks' replies, not calls made to them, so they are
        // dropped and the list keeps just what was asked, in sequence.
        for (const auto& e : events)
            if (e.kind == "ad" && e.str("format") == "banner" && e.str("op") != "loaded" && e.str("op") != "failed")
                out.push_back(e.str("network") + "/" + e.str("op"));
        return out;
    }
};

TEST_F(BannerTest, RequestWhileABannerIsOnScreenDoesNothing) {
    auto& m = build({{"admob", "banner"}});
    HalvornAds::setdata_orderstring(3, "admob");
    auto first = during([&] { m.Load_Banner_Ad(); });
    ASSERT_EQ(bannerCalls(first), (std::vector<std::string>{"admob/show"}));
    auto again = during([&] { m.Load_Banner_Ad(); });
    // No event of any kind is allowed, so the request must return before its first log line or
    // analytics event.
    EXPECT_TRUE(again.empty());
}

TEST_F(BannerTest, EachNetworksOnScreenFlagBlocksARequest) {
    // The flags are raised by hand with no banner served, so each one has to block the request by
    // itself.
    const std::vector<std::function<void()>> onScreen = {
        [] { AdsManagerMainMenu::instance->is_admobban_show = true; },
        [] { AdsFB_BannerController::instance->is_fb_bannershow = true; },
        [] { ApplovinMainMenu::ApplovinMainMenu_ins->bannershow = true; },
    };
    for (std::size_t i = 0; i < onScreen.size(); ++i) {
        freshRun();
        auto& m = build();
        HalvornAds::setdata_orderstring(3, "admob,fb,applovin");
        // Has to follow build(), because the flags are written through the controllers' static
        // instances.
        onScreen[i]();
        auto events = during([&] { m.Load_Banner_Ad(); });
        EXPECT_TRUE(events.empty()) << i;
    }
}

TEST_F(BannerTest, OrderWalkLoadsOneNetworkAndShowsTheNext) {
    auto& m = build({{"admob", "banner"}});
    HalvornAds::setdata_orderstring(3, "fb,admob");
    auto events = during([&] { m.Load_Banner_Ad(); });
    // Facebook has no banner, so it is told to load and the walk moves on at once; AdMob has one,
    // shows it and ends the walk.
    EXPECT_EQ(bannerCalls(events), (std::vector<std::string>{"fb/load", "admob/show"}));
    EXPECT_EQ(analyticsNames(events), (std::vector<std::string>{"First Banner", "ADShow Banner Admob"}));
    EXPECT_EQ(logLines(events).front(), "No Banner Showing Calling Banner");
}

TEST_F(BannerTest, OrderWalkWithoutServingNetworkEndsInTheBuiltinBanner) {
    auto& m = build();
    for (const char* order : {"unity", "applovin", "admob,fb,applovin,unity"}) {
        // Six requests share one run. That works because none of them shows a banner, so the
        // on-screen rule never blocks the next.
        for (bool disabled : {false, true}) {
            HalvornAds::AD_DisableStartApp = disabled;
            HalvornAds::setdata_orderstring(3, order);
            auto events = during([&] { m.Load_Banner_Ad(); });
            // The built-in banner depends on StartApp: with StartApp disabled the walk ends with
            // no banner and no event.
            EXPECT_EQ(countOf(analyticsNames(events), "NotATALL Banner"), disabled ? 0u : 1u) << order;
            EXPECT_EQ(countOf(bannerCalls(events), "applovin/load"), 0u) << order;  // AppLovin is never asked
            EXPECT_TRUE(adOps(events, "show").empty()) << order;
        }
    }
}

TEST_F(BannerTest, RoundRobinFromEachState) {
    struct Case {
        const char* name;
        int state;
        Pairs ready;
        std::vector<std::string> calls;
        bool builtin;
        int stateAfter;
    };
    // An AdMob or Facebook banner that shows leaves the state at that network, 0 or 2, so it is
    // tried first next time, while AppLovin's show returns to 0. From state 1 with nothing ready,
    // AdMob and Facebook are told to load, AppLovin has no banner, the built-in one stands in and
    // the state is 1 again.
    const std::vector<Case> cases = {
        {"AdMob without banner asks it to load", 0, {}, {"admob/load"}, false, 1},
        {"AdMob with banner shows it", 0, {{"admob", "banner"}}, {"admob/show"}, false, 0},
        {"hand-over: AdMob again, then Facebook, then AppLovin", 1, {}, {"admob/load", "fb/load"}, true, 1},
        {"hand-over shows a banner AdMob loaded meanwhile", 1, {{"admob", "banner"}}, {"admob/show"}, false, 0},
        {"hand-over reaches a loaded Facebook banner", 1, {{"fb", "banner"}}, {"admob/load", "fb/show"}, false, 2},
        {"Facebook and AppLovin without banners", 2, {}, {"fb/load"}, true, 1},
        {"Facebook with banner shows it", 2, {{"fb", "banner"}}, {"fb/show"}, false, 2},
        {"AppLovin after Facebook failed", 2, {{"applovin", "banner"}}, {"fb/load", "applovin/show"}, false, 0},
        {"AppLovin with banner shows it", 3, {{"applovin", "banner"}}, {"applovin/show"}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshRun();
        auto& m = build(c.ready);
        HalvornAds::BannerAd_RoundRobin = true;
        // Set after build(), on the manager the request will use, to start the cycle in the
        // middle.
        m.ban_attempt = c.state;
        auto events = during([&] { m.Load_Banner_Ad(); });
        auto calls = bannerCalls(events);
        std::erase(calls, "applovin/hide");  // the wrapper hides a banner that loaded unasked
        std::erase(calls, "admob/destroy");  // each AdMob request replaces its view
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(countOf(analyticsNames(events), "NotATALL Banner"), c.builtin ? 1u : 0u);
        EXPECT_EQ(m.ban_attempt, c.stateAfter);
    }
}

TEST_F(BannerTest, RoundRobinVisitsEveryNetworkInTurn) {
    auto& m = build();
    HalvornAds::BannerAd_RoundRobin = true;
    std::vector<std::string> calls;
    for (int i = 0; i < 3; ++i) {
        auto events = during([&] { m.Load_Banner_Ad(); });
        for (auto& c : bannerCalls(events))
            if (c != "admob/destroy") calls.push_back(c);
        // Lets the loads of this pass finish before the next request.
        harness.runFor(1.0);
    }
    // The first pass starts at state 0 and only loads AdMob. The second and third start at state 1
    // and load AdMob and Facebook: 1 + 2 + 2 = 5 calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"admob/load", "admob/load", "fb/load", "admob/load", "fb/load"}));
    // AppLovin is asked through its flag on every pass; once its banner loads, the next pass shows it.
    fill("applovin", "banner");
    // Called on the plugin directly, since the passes above produce no AppLovin load call.
    qel::applovin::AppLovin::LoadBanner();
    harness.runFor(1.0);
    auto events = during([&] { m.Load_Banner_Ad(); });
    EXPECT_EQ(countOf(bannerCalls(events), "applovin/show"), 1u);
    // The pass went through AdMob and Facebook before AppLovin served, and the cycle starts over
    // at AdMob.
    EXPECT_EQ(m.ban_attempt, 0);
}

TEST_F(BannerTest, HideBannerRenewsAFacebookBannerOnlyWhenOneIsOnScreen) {
    auto& m = build({{"fb", "banner"}});
    auto idle = during([&] { m.hide_Banner(); });
    // Facebook has a banner ready but not on screen, so it is left alone; AppLovin is told to hide
    // regardless.
    EXPECT_EQ(countOf(bannerCalls(idle), "fb/destroy"), 0u);
    EXPECT_EQ(countOf(bannerCalls(idle), "fb/load"), 0u);
    EXPECT_EQ(countOf(bannerCalls(idle), "applovin/hide"), 1u);

    HalvornAds::setdata_orderstring(3, "fb");
    m.Load_Banner_Ad();
    ASSERT_TRUE(AdsFB_BannerController::instance->is_fb_bannershow);
    auto shown = during([&] { m.hide_Banner(); });
    auto calls = bannerCalls(shown);
    EXPECT_EQ(countOf(calls, "fb/destroy"), 1u);
    EXPECT_EQ(countOf(calls, "fb/load"), 1u);
    // The flag has to drop here, or the on-screen rule would turn away the next request.
    EXPECT_FALSE(AdsFB_BannerController::instance->is_fb_bannershow);
    // A fresh banner loads, and the next request shows it again.
    harness.runFor(1.0);
    auto next = during([&] { m.Load_Banner_Ad(); });
    EXPECT_EQ(countOf(bannerCalls(next), "fb/show"), 1u);
}

}  // namespace
