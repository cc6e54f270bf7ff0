// The manager's order lookup, native priority, interstitial dispatch by token and the cross-button event.

#include "tests/mediation/MediationTest.h"

using namespace mediationtest;
using QelAdSdk::HalvornAds;

namespace {

// Checks what the manager answers and what it sets off: return values are read directly, ad calls,
// analytics and log lines from the slice of the timeline that during() cuts out. build() runs
// first in each test, since it creates the manager and lets the start-up loads land; pairs not
// passed to it never fill. Orders sit in HalvornAds statics under a number, so tests set them
// separately from the manager and address them by number and position.
class ManagerDispatchTest : public MediationTest {};

TEST_F(ManagerDispatchTest, LookupFindsEntryByPositionNotByInsertionOrder) {
    build();
    // "fb" goes in first but carries position 1, so a lookup by insertion order would answer "fb"
    // for (3, 0) and fail below.
    HalvornAds::ni.addata(3, "fb", 1);
    HalvornAds::ni.addata(3, "admob", 0);
    EXPECT_EQ(AdsMainManagerController::get_adnetworkname(3, 0), "admob");
    EXPECT_EQ(AdsMainManagerController::get_adnetworkname(3, 1), "fb");
    // A miss, whether past the last position or under a number with no entry there, answers the
    // text "no_namefound" and not an empty string.
    EXPECT_EQ(AdsMainManagerController::get_adnetworkname(3, 2), "no_namefound");
    EXPECT_EQ(AdsMainManagerController::get_adnetworkname(4, 0), "no_namefound");
}

TEST_F(ManagerDispatchTest, NativePriorityMapsTagsToPlacements) {
    auto& m = build();
    // Two entries, of which only position 0 counts as the priority: "x" must not come back for any
    // tag.
    HalvornAds::setdata_orderstring(5, "loading-first,x");
    HalvornAds::setdata_orderstring(6, "splash-first");
    HalvornAds::setdata_orderstring(7, "panal-first");
    // Tags match exactly. "Exit", the empty tag and lower-case "panal" all fall through to order
    // 5, the same one "Loading" uses.
    const std::pair<const char*, const char*> cases[] = {
        {"Loading", "loading-first"}, {"Splash", "splash-first"}, {"Panal", "panal-first"},
        {"Exit", "loading-first"},    {"", "loading-first"},       {"panal", "loading-first"},
    };
    for (const auto& [tag, expected] : cases) {
        std::string got;
        auto events = during([&] { got = m.Get_Native_Priority(tag); });
        EXPECT_EQ(got, expected) << tag;
        // The whole list is compared, so a call logs exactly two lines, the tag and then the
        // answer; one more log line in the lookup breaks this.
        EXPECT_EQ(logLines(events), (std::vector<std::string>{"********************************** tag " + std::string(tag),
                                                               "**********************************" + std::string(expected)}));
    }
}

TEST_F(ManagerDispatchTest, NativePriorityWithoutOrderAnswersNoNameFound) {
    auto& m = build();
    // With no order set, the lookup's miss text is passed on as the priority, so a caller gets a
    // non-empty string here.
    EXPECT_EQ(m.Get_Native_Priority("Splash"), "no_namefound");
}

TEST_F(ManagerDispatchTest, UnknownTokensShowNothingAndCallNoNetwork) {
    // Both networks are ready, so a looser match that trimmed " fb", ignored case or split
    // "fb,admob" would show an ad and be caught.
    auto& m = build({{"fb", "interstitial"}, {"admob", "interstitial"}});
    for (const char* token : {"unity", "", " fb", "FB", "Admob", "no_namefound", "fb,admob"}) {
        bool shown = true;
        auto events = during([&] { shown = m.show_ADnetworks(token); });
        EXPECT_FALSE(shown) << "'" << token << "'";
        EXPECT_TRUE(adOps(events).empty()) << "'" << token << "'";
    }
}

TEST_F(ManagerDispatchTest, StartAppCountsAsShownWithoutAnAd) {
    auto& m = build();
    bool shown = false;
    // Nothing is ready, yet the answer is true: this token is not held back by a readiness check.
    // Its one ad call is a splash, not an interstitial.
    auto events = during([&] { shown = m.show_ADnetworks("startapp"); });
    EXPECT_TRUE(shown);
    EXPECT_EQ(adOps(events), (std::vector<std::string>{"startapp/splash/show"}));
}

TEST_F(ManagerDispatchTest, ReadyNetworkIsShownWithItsEvent) {
    struct Case {
        const char* token;
        const char* network;
        const char* event;
        const char* firstLog;
    };
    // Event and log texts are compared exactly, uneven spelling included, such as "ADShow Aplovin"
    // and lower-case "ironsource".
    const Case cases[] = {
        {"admob", "admob", "ADShow Admob", "Admob Func Called . . . . ."},
        {"fb", "fb", "ADShow Facebook", "facebook Func Called . . . . ."},
        {"unityad", "unityad", "ADShow UnityAD", "unity Func Called . . . . ."},
        {"chartboost", "chartboost", "ADShow Chartboost", "Showing chartboost"},
        {"ironsource", "ironsource", "ADShow ironsource", "show_netowrkIronSource"},
        {"applovin", "applovin", "ADShow Aplovin", "applovin Func Called . . . . ."},
    };
    auto& m = build({{"admob", "interstitial"},
                     {"fb", "interstitial"},
                     {"unityad", "interstitial"},
                     {"chartboost", "interstitial"},
                     {"ironsource", "interstitial"},
                     {"applovin", "interstitial"}});
    for (const auto& c : cases) {
        bool shown = false;
        auto events = during([&] { shown = m.show_ADnetworks(c.token); });
        EXPECT_TRUE(shown) << c.token;
        EXPECT_EQ(countOf(analyticsNames(events), c.event), 1u) << c.token;
        EXPECT_EQ(countOf(adOps(events), std::string(c.network) + "/interstitial/show"), 1u) << c.token;
        // Stops the test before front() is called on an empty list, which would be undefined.
        ASSERT_FALSE(logLines(events).empty());
        EXPECT_EQ(logLines(events).front(), c.firstLog) << c.token;
    }
}

TEST_F(ManagerDispatchTest, UnreadyNetworkIsAskedToLoadExceptUnityAds) {
    auto& m = build();
    // The number is how many interstitial loads one failed show must trigger: "admob" expects a
    // single "admob/interstitial/load", "unityad" none.
    const std::pair<const char*, std::size_t> cases[] = {
        {"admob", 1}, {"fb", 1}, {"unityad", 0}, {"chartboost", 1}, {"ironsource", 1}, {"applovin", 1},
    };
    for (const auto& [token, loads] : cases) {
        bool shown = true;
        auto events = during([&] { shown = m.show_ADnetworks(token); });
        EXPECT_FALSE(shown) << token;
        EXPECT_EQ(countOf(adOps(events, "load"), std::string(token) + "/interstitial/load"), loads) << token;
        EXPECT_TRUE(adOps(events, "show").empty()) << token;
        EXPECT_TRUE(analyticsNames(events).empty()) << token;
    }
}

TEST_F(ManagerDispatchTest, CrossButtonEventReachesHandlersUntilRemoved) {
    auto& m = build();
    m.raise_fullinster_crossbtn_Event();  // no handler: nothing happens
    int calls = 0;
    // The handler refers to a local counter while the event is static, so it is removed by its id
    // before the counter goes away.
    const int id = AdsMainManagerController::crossbtn.add([&] { ++calls; });
    m.raise_fullinster_crossbtn_Event();
    AdsMainManagerController::crossbtn.remove(id);
    m.raise_fullinster_crossbtn_Event();
    EXPECT_EQ(calls, 1);
}

TEST_F(ManagerDispatchTest, OneManagerPerRunThatSurvivesSceneLoads) {
    auto& m = build();
    // build() has already created the object; a second call must hand back that same one.
    EXPECT_EQ(&createAdManagerObject(), &m.gameObject());
    harness.engine().scenes().loadScene(inhouse::kGifScene);
    harness.runFrames(3);
    ASSERT_NE(AdsMainManagerController::instance, nullptr);
    EXPECT_EQ(AdsMainManagerController::instance, &m);
    EXPECT_FALSE(m.gameObject().isDestroyed());
}

}  // namespace
