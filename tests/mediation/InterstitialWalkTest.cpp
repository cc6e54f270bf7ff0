// The interstitial placement requests (order walk and round robin) and the splash request.

#include "tests/mediation/MediationTest.h"

using namespace mediationtest;
using QelAdSdk::HalvornAds;
using AdType = AdsMainManagerController::AdType;

namespace {

// Covers how an interstitial request picks its network. By default it walks the comma-separated
// order of its placement; with Ad_RoundRobin set it follows a fixed cycle instead, where
// count_Network is the running slot and max_attempt the tries used so far. Both counters stay on
// the manager, so a request continues where the previous one stopped. A network that is ready
// shows and ends the request, and when none serves the in-house fallback takes over. The splash
// request differs: it has its own order in slot 8, ignores the round robin and has no fallback.
class InterstitialWalkTest : public MediationTest {
protected:
    // Maps a kind to its request method; exit uses the one without a placement in its name.
    static void request(AdsMainManagerController& m, AdType type) {
        switch (type) {
            case AdType::SELECTION: m.Load_Instertitial_Selection_Ad(); break;
            case AdType::GP: m.Load_Instertitial_GP_Ad(); break;
            case AdType::EXIT: m.Load_Instertitial(); break;
        }
    }
    // Interstitial load and show calls only, without the fallback's StartApp.
    static std::vector<std::string> interstitialCalls(const std::vector<qel::TimelineEvent>& events) {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.kind != "ad" || e.str("format") != "interstitial" || e.str("network") == "startapp") continue;
            if (e.str("op") == "load" || e.str("op") == "show") out.push_back(e.str("network") + "/" + e.str("op"));
        }
        return out;
    }
    // The fallback raises this event on entry, so it tells that the networks failed, whether or
    // not an in-house stage then serves.
    static bool fellBack(const std::vector<qel::TimelineEvent>& events) {
        return countOf(analyticsNames(events), "ADShow Not AT ALL") > 0;
    }
};

TEST_F(InterstitialWalkTest, OrderWalkAsksEachUnreadyNetworkThreeTimesThenFallsBack) {
    auto& m = build();
    for (AdType type : {AdType::SELECTION, AdType::GP, AdType::EXIT}) {
        // The enum value doubles as the order slot: selection 0, gameplay 1, exit 2.
        HalvornAds::setdata_orderstring(static_cast<int>(type), "admob,fb");
        auto events = during([&] { request(m, type); });
        // Two networks over three rounds give six loads. The walk asks again without waiting for
        // the earlier loads.
        EXPECT_EQ(interstitialCalls(events), (std::vector<std::string>{"admob/load", "fb/load", "admob/load", "fb/load",
                                                                        "admob/load", "fb/load"}));
        EXPECT_TRUE(fellBack(events));
        harness.runFor(1.0);
    }
}

TEST_F(InterstitialWalkTest, OrderWalkShowsFirstReadyNetworkAndStops) {
    auto& m = build({{"fb", "interstitial"}});
    // AdMob is unready and told to load, the empty token and Unity Ads cause no call, and Facebook
    // shows. The load after its show fetches the next ad.
    HalvornAds::setdata_orderstring(1, "admob,,unityad,fb,chartboost");
    auto events = during([&] { m.Load_Instertitial_GP_Ad(); });
    // The empty token is passed over; Unity Ads is not asked to load; Chartboost is never reached.
    EXPECT_EQ(interstitialCalls(events), (std::vector<std::string>{"admob/load", "fb/show", "fb/load"}));
    EXPECT_EQ(analyticsNames(events), (std::vector<std::string>{"ADShow Facebook"}));
}

TEST_F(InterstitialWalkTest, EmptyOrderGoesStraightToTheFallback) {
    auto& m = build();
    // No order was set for this placement, so the walk has nothing to ask.
    auto events = during([&] { m.Load_Instertitial_Selection_Ad(); });
    EXPECT_TRUE(interstitialCalls(events).empty());
    EXPECT_TRUE(fellBack(events));
}

TEST_F(InterstitialWalkTest, RoundRobinWalks) {
    struct Case {
        const char* name;
        AdType type;
        int countNetwork;
        Pairs ready;
        std::vector<std::string> calls;
        bool fallback;
        int countAfter;
        int maxAfter;
        // Tries already used before the request. Only the last case needs a value other than 0.
        int maxBefore = 0;
    };
    // The selection and gameplay cycle has six slots: Facebook, Unity Ads, AdMob, Chartboost,
    // ironSource, AppLovin. The slot is the remainder of count_Network by 6, and the budget is
    // twelve tries. From 3 with nothing ready the count runs through 3 to 14 and ends at 15; Unity
    // Ads comes up twice, at 7 and 13, without a load call, which leaves ten loads.
    const std::vector<Case> cases = {
        {"facebook ready at slot 0", AdType::SELECTION, 0, {{"fb", "interstitial"}}, {"fb/show", "fb/load"}, false, 1, 0},
        {"nothing ready from slot 3: twelve slots",
         AdType::SELECTION,
         3,
         {},
         {"chartboost/load", "ironsource/load", "applovin/load", "fb/load", "admob/load", "chartboost/load",
          "ironsource/load", "applovin/load", "fb/load", "admob/load"},
         true,
         15,
         0},
        {"gameplay walks the same cycle", AdType::GP, 2, {{"ironsource", "interstitial"}},
         {"admob/load", "chartboost/load", "ironsource/show"}, false, 5, 0},
        {"unity ads after facebook failed keeps the attempt", AdType::SELECTION, 0, {{"unityad", "interstitial"}},
         {"fb/load", "unityad/show"}, false, 2, 1},
        {"exit: empty slot after an unready applovin, facebook skipped", AdType::EXIT, 5,
         {{"unityad", "interstitial"}}, {"applovin/load", "unityad/show"}, false, 9, 3},
        {"exit: nothing ready spends the budget in the second cycle",
         AdType::EXIT,
         0,
         {},
         {"fb/load", "chartboost/load", "ironsource/load", "applovin/load", "chartboost/load", "ironsource/load",
          "applovin/load"},
         true,
         12,
         0},
        {"exit: admob is not in the cycle", AdType::EXIT, 0, {{"admob", "interstitial"}, {"chartboost", "interstitial"}},
         {"fb/load", "chartboost/show"}, false, 4, 0},
        {"exit: the skipped slot after applovin can spend the budget",
         AdType::EXIT,
         0,
         {},
         {"fb/load", "chartboost/load", "ironsource/load", "applovin/load"},
         true,
         7,
         0,
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshRun();
        auto& m = build(c.ready);
        HalvornAds::Ad_RoundRobin = true;
        // Both counters are set after build(), on the manager that takes the request.
        m.count_Network = c.countNetwork;
        m.max_attempt = c.maxBefore;
        auto events = during([&] { request(m, c.type); });
        EXPECT_EQ(interstitialCalls(events), c.calls);
        EXPECT_EQ(fellBack(events), c.fallback);
        // The count keeps growing past a full cycle and is not wrapped. In the last exit case it
        // goes from 0 to 7, because the slot after AppLovin is counted although it asks nobody: 5
        // tries before plus 7 slots reach the budget of 12.
        EXPECT_EQ(m.count_Network, c.countAfter);
        // A show normally clears the tries, and so does spending the budget. A Unity Ads show is
        // the exception: after one failed Facebook try the value stays 1.
        EXPECT_EQ(m.max_attempt, c.maxAfter);
    }
}

TEST_F(InterstitialWalkTest, RoundRobinContinuesWhereThePreviousRequestStopped) {
    auto& m = build({{"fb", "interstitial"}, {"admob", "interstitial"}});
    HalvornAds::Ad_RoundRobin = true;
    auto first = during([&] { m.Load_Instertitial_Selection_Ad(); });
    EXPECT_EQ(interstitialCalls(first), (std::vector<std::string>{"fb/show", "fb/load"}));
    // Slot 1 (Unity Ads, unready) is passed over; AdMob at slot 2 serves.
    auto second = during([&] { m.Load_Instertitial_Selection_Ad(); });
    EXPECT_EQ(interstitialCalls(second), (std::vector<std::string>{"admob/show", "admob/load"}));
    // AdMob served at slot 2, so the next request would begin with Chartboost at slot 3.
    EXPECT_EQ(m.count_Network, 3);
    // Passing over Unity Ads used one try, which AdMob's show cleared.
    EXPECT_EQ(m.max_attempt, 0);
}

TEST_F(InterstitialWalkTest, RoundRobinFlagIgnoresTheOrder) {
    auto& m = build();
    HalvornAds::Ad_RoundRobin = true;
    // If the order were read, StartApp would show its splash, which the check below would catch.
    HalvornAds::setdata_orderstring(0, "startapp");
    auto events = during([&] { m.Load_Instertitial_Selection_Ad(); });
    EXPECT_EQ(countOf(adOps(events), "startapp/splash/show"), 0u);
    // Twelve slots from 0 with nothing ready: the whole budget was spent in the cycle.
    EXPECT_EQ(m.count_Network, 12);
}

TEST_F(InterstitialWalkTest, SplashShowsStartAppFirstAndAsksNobodyElse) {
    auto& m = build({{"fb", "interstitial"}});
    // Facebook is ready as well, so a walk that did not stop after StartApp would show a second
    // ad.
    HalvornAds::setdata_orderstring(8, "startapp,fb");
    HalvornAds::Ad_RoundRobin = true;  // not consulted by the splash request
    auto events = during([&] { m.Load_Splash_Ad(); });
    EXPECT_EQ(adOps(events), (std::vector<std::string>{"startapp/splash/show"}));
    EXPECT_EQ(m.count_Network, 0);
}

TEST_F(InterstitialWalkTest, SplashWithoutServingNetworkEndsWithoutFallback) {
    auto& m = build();
    for (const char* order : {"fb", ""}) {
        HalvornAds::setdata_orderstring(8, order);
        auto events = during([&] { m.Load_Splash_Ad(); });
        // An unready Facebook is asked three times, once in each round; the empty order asks
        // nobody.
        EXPECT_EQ(interstitialCalls(events).size(), std::string(order).empty() ? 0u : 3u) << order;
        EXPECT_FALSE(fellBack(events)) << order;
    }
    // With the network list itself empty the request must return before it logs or reports
    // anything.
    HalvornAds::ni.idnetowrk.adnetwork.clear();
    auto events = during([&] { m.Load_Splash_Ad(); });
    EXPECT_TRUE(events.empty());
}

}  // namespace

// Checks the analytics name of a show on both paths. The names agree for Facebook, Unity Ads and
// AdMob but differ for Chartboost, ironSource and AppLovin, so whoever counts shows has to look
// for both spellings, letter case included.
TEST_F(InterstitialWalkTest, EachNetworkShowsUnderItsOwnEventNameInTheOrderAndInTheCycle) {
    struct Case {
        const char* network;
        int slot;
        const char* orderEvent;
        const char* cycleEvent;
    };
    const std::vector<Case> cases = {
        {"fb", 0, "ADShow Facebook", "ADShow Facebook"},
        {"unityad", 1, "ADShow UnityAD", "ADShow UnityAD"},
        {"admob", 2, "ADShow Admob", "ADShow Admob"},
        {"chartboost", 3, "ADShow Chartboost", "Chartboost Ad show"},
        {"ironsource", 4, "ADShow ironsource", "ironSource Ad show"},
        {"applovin", 5, "ADShow Aplovin", "aplovin Ad show"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.network);
        for (bool roundRobin : {false, true}) {
            freshRun();
            auto& m = build({{c.network, "interstitial"}});
            HalvornAds::setdata_orderstring(1, c.network);
            HalvornAds::Ad_RoundRobin = roundRobin;
            // Puts the cycle directly on this network, so no other one is tried first. The order
            // walk does not depend on it.
            m.count_Network = c.slot;
            // The whole list is compared, so a second event, such as the fallback's, would fail
            // the case.
            EXPECT_EQ(analyticsNames(during([&] { m.Load_Instertitial_GP_Ad(); })),
                      (std::vector<std::string>{roundRobin ? c.cycleEvent : c.orderEvent}));
        }
    }
}
