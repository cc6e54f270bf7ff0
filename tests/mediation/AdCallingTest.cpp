// The delayed ad calls: the wait on real time, the calls they make, and a delay that is not a number.

#include "mediation/AdCalling.h"
#include "mediation/AdCallingHelper.h"
#include "mediation/AdsManagerMainMenu.h"
#include "tests/mediation/MediationTest.h"

using namespace mediationtest;
using QelAdSdk::AdIDs;
using QelAdSdk::HalvornAds;
using AdType = AdsMainManagerController::AdType;

namespace {

// Sends ad requests through AdCalling::showAd and judges them by the events recorded while the
// harness runs. A request needs a live AdCallingHelper in the scene: it waits for the delay in
// AdIDs::AdDelayValue on real time, then asks the ad manager for the placement that matches its
// kind. The tests therefore build the manager first, add the helper, and run the harness longer
// than the delay. A bad delay or a destroyed helper ends the request before it reaches a
// placement.
class AdCallingTest : public MediationTest {
protected:
    // The frame after addComponent lets the new component start before a test uses it. The engine
    // owns the object, so the reference must not be used once a test destroys it.
    AdCallingHelper& helper() {
        auto& o = harness.engine().create("AdCallingHelper");
        auto& h = o.addComponent<AdCallingHelper>();
        harness.frame();
        return h;
    }
    // Returns a pointer into the given vector, or null when nothing was shown. Pass a named vector
    // that outlives the pointer; a temporary would leave it dangling.
    static const qel::TimelineEvent* firstShow(const std::vector<qel::TimelineEvent>& events) {
        for (const auto& e : events)
            if (e.kind == "ad" && e.str("op") == "show") return &e;
        return nullptr;
    }
};

TEST_F(AdCallingTest, GameplayRequestRunsAfterTheDelayOnRealTimeWhilePaused) {
    build({{"fb", "interstitial"}});
    helper();
    HalvornAds::setdata_orderstring(1, "fb");
    // With a time scale of 0 game time does not advance, so a wait counted in game time would
    // never end and no show would follow.
    harness.engine().setTimeScale(0);
    const double calledAt = harness.engine().realTime();
    auto events = during([&] {
        AdCalling::showAd(AdType::GP);
        harness.runFor(1.5);
    });
    const auto* show = firstShow(events);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->str("network"), "fb");
    EXPECT_NEAR(show->at.rt - calledAt, 1.0, 2 * harness.step());
    EXPECT_EQ(harness.engine().time(), events.front().at.t);  // game time stood still
}

TEST_F(AdCallingTest, ExitRequestLogsItsLinesAndTheEventTwice) {
    build();
    helper();
    auto events = during([&] {
        AdCalling::showAd(AdType::EXIT);
        harness.runFor(1.2);
    });
    // One event comes with the call and the second only after the wait, which is why a call
    // stopped by a bad delay leaves just one.
    EXPECT_EQ(countOf(analyticsNames(events), "Direct Ad Calling Without Mopub"), 2u);
    auto lines = logLines(events);
    const std::vector<std::string> expected = {
        "*************ShowAd**************",
        "*************AdCalled**************",
        "*************WaitForSecondsRealtime Completed for ad**************",
        "*************Load_Instertitial from Helper  EXIT  **************",
    };
    // Guards the begin() + 4 below. Later lines come from the fallback and are left out of the
    // comparison.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), expected);
    // The exit placement has no order: the request went on to the fallback.
    EXPECT_GE(countOf(analyticsNames(events), "ADShow Not AT ALL"), 1u);
}

TEST_F(AdCallingTest, EachKindReachesItsPlacement) {
    build({{"fb", "interstitial"}, {"admob", "interstitial"}, {"chartboost", "interstitial"}});
    helper();
    // Order slots 0, 1 and 2 belong to selection, gameplay and exit. Giving each a different
    // network makes the network shown identify the placement reached.
    HalvornAds::setdata_orderstring(0, "fb");
    HalvornAds::setdata_orderstring(1, "admob");
    HalvornAds::setdata_orderstring(2, "chartboost");
    const std::pair<AdType, const char*> cases[] = {
        {AdType::SELECTION, "fb"}, {AdType::GP, "admob"}, {AdType::EXIT, "chartboost"}};
    for (const auto& [type, network] : cases) {
        auto events = during([&] {
            AdCalling::showAd(type);
            harness.runFor(1.2);
        });
        const auto* show = firstShow(events);
        ASSERT_NE(show, nullptr) << network;
        EXPECT_EQ(show->str("network"), network);
        harness.runFor(1.0);  // reloads land
    }
}

TEST_F(AdCallingTest, DelayThatIsNotANumberStopsThatCall) {
    build();
    helper();
    // "1s" and "1,5" start with a valid number, and "nan" and "inf" are accepted by the standard
    // conversions, so a parser that reads only a prefix or skips the finite check would fail here.
    for (const char* delay : {"abc", "", "1s", "nan", "inf", "1,5"}) {
        AdIDs::AdDelayValue = delay;
        auto events = during([&] {
            AdCalling::showAd(AdType::GP);
            // Two seconds is longer than the 1 that a prefix parse of "1s" or "1,5" would give, so
            // a wrongly started wait would show up.
            harness.runFor(2.0);
        });
        EXPECT_EQ(countOf(logLines(events), "*************AdCalled**************"), 1u) << delay;
        EXPECT_EQ(countOf(logLines(events), "*************WaitForSecondsRealtime Completed for ad**************"), 0u)
            << delay;
        // Only the call's own event; no placement request followed.
        EXPECT_EQ(analyticsNames(events), (std::vector<std::string>{"Direct Ad Calling Without Mopub"})) << delay;
    }
}

TEST_F(AdCallingTest, DecimalDelaysAreSeconds) {
    build();
    helper();
    const std::pair<const char*, double> cases[] = {{"0.5", 0.5}, {"2", 2.0}, {" 1.25 ", 1.25}, {"0", 0.0}};
    for (const auto& [text, seconds] : cases) {
        AdIDs::AdDelayValue = text;
        const double from = harness.engine().realTime();
        // Negative means the line has not been seen; the sink then keeps only the first time.
        double doneAt = -1;
        const int sink = qel::Timeline::global().addSink([&](const qel::TimelineEvent& e) {
            if (doneAt < 0 && e.kind == "log" && e.str("text") == "*************WaitForSecondsRealtime Completed for ad**************")
                doneAt = e.at.rt;
        });
        AdCalling::showAd(AdType::SELECTION);
        harness.runFor(seconds + 0.5);
        // The sink holds references to this iteration's locals, so it goes before the assertion,
        // which may leave the test early.
        qel::Timeline::global().removeSink(sink);
        ASSERT_GE(doneAt, 0) << text;
        // The end of a wait is noticed only on a frame, hence a tolerance of two steps.
        EXPECT_NEAR(doneAt - from, seconds, 2 * harness.step()) << text;
    }
}

TEST_F(AdCallingTest, TwoRequestsWithinTheDelayMakeTwoRequests) {
    build();
    helper();
    auto events = during([&] {
        AdCalling::showAd(AdType::GP);
        // The second request arrives halfway through the first one's wait. The waits end about 1.0
        // and 1.5 s after the start, both inside the 2 s run, and neither replaces the other.
        harness.runFor(0.5);
        AdCalling::showAd(AdType::GP);
        harness.runFor(1.5);
    });
    EXPECT_EQ(countOf(logLines(events), "*************Load_Instertitial from Helper  GP  **************"), 2u);
}

TEST_F(AdCallingTest, CallEndsWithTheHelperThatStartedIt) {
    build();
    auto& h = helper();
    auto events = during([&] {
        AdCalling::showAd(AdType::GP);
        harness.runFor(0.5);
        // Destroyed in mid-wait: the remaining half second passes in the run below, yet the wait
        // must not complete.
        harness.engine().destroy(h.gameObject());
        harness.runFor(1.0);
        AdCalling::showAd(AdType::GP);  // no helper in the scene now
        harness.runFor(1.5);
    });
    EXPECT_EQ(countOf(logLines(events), "*************WaitForSecondsRealtime Completed for ad**************"), 0u);
    EXPECT_EQ(countOf(analyticsNames(events), "ADShow Not AT ALL"), 0u);
}

TEST_F(AdCallingTest, HideBigBanner) {
    build();
    auto& h = helper();
    // Set by hand, so that the check below proves HideBigBanner clears it even when there is no
    // banner to hide.
    AdCallingHelper::PanelActivate = true;
    auto before = during([&] { h.HideBigBanner(); });
    EXPECT_FALSE(AdCallingHelper::PanelActivate);
    EXPECT_TRUE(adOps(before).empty());  // no big banner requested yet

    fill("admob", "big_banner");
    AdsManagerMainMenu::instance->request_Big_banner();
    // Gives the requested big banner time to load, so the hide has something to act on.
    harness.runFor(0.5);
    AdCallingHelper::PanelActivate = true;
    auto after = during([&] { h.HideBigBanner(); });
    EXPECT_FALSE(AdCallingHelper::PanelActivate);
    EXPECT_EQ(adOps(after), (std::vector<std::string>{"admob/big_banner/hide"}));
}

}  // namespace
