#pragma once
// Fixture of the adapter tests: a clean app run with every AdMob unit and network id set, AdMob filling
// switched on, and the sandbox networks failing unless a test gives a pair a plan of its own before the
// ad-manager object is built. Helpers read back what a call did from the timeline.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "inhouse/InhouseScenes.h"
#include "mediation/AdManagerObject.h"
#include "mediation/AdsMainManagerController.h"
#include "platform/ads/AdSandbox.h"
#include "platform/android/Platform.h"
#include "platform/engine/Timeline.h"
#include "platform/settings/Settings.h"
#include "sdk/AdIDs.h"
#include "sdk/HalvornAds.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TimelineQueries.h"

namespace adstest {

using qeltest::adOps;
using qeltest::analyticsNames;
using qeltest::contains;
using qeltest::countOf;
using qeltest::logLines;

using Events = std::vector<qel::TimelineEvent>;

// The ad units of the load calls of one network and format, in order.
inline std::vector<std::string> loadUnits(const Events& events, std::string_view network, std::string_view format) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.matches("ad", {{"network", network}, {"format", format}, {"op", "load"}})) out.push_back(e.str("unit"));
    return out;
}

inline qel::AdPlan planOf(double fill, double latency = 0.1, double showSeconds = 1.0) {
    qel::AdPlan p;
    p.fillProbability = fill;
    p.latency = latency;
    p.showSeconds = showSeconds;
    return p;
}

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qel::Settings::setStore(nullptr);
        qel::Platform::setKind(qel::PlatformKind::Android);
        scenes::registerInhouseScenes(harness.engine().scenes());
        using QelAdSdk::AdIDs;
#define QEL_ADS_TEST_ID(name) AdIDs::name = std::string(#name);
        QEL_ADIDS_TEXT_FIELDS(QEL_ADS_TEST_ID)
#undef QEL_ADS_TEST_ID
        QelAdSdk::HalvornAds::AdmobFill = true;
        qel::AdSandbox::setDefaultPlan(planOf(0));
    }

    static void plan(const std::string& network, const std::string& format, qel::AdPlan p) {
        qel::AdSandbox::setPlan(network, format, std::move(p));
    }
    static void fill(const std::string& network, const std::string& format) { plan(network, format, planOf(1)); }

    // Builds the ad-manager object and lets the start-up loads land.
    AdsMainManagerController& build() {
        createAdManagerObject();
        harness.runFor(1.0);
        return *AdsMainManagerController::instance;
    }

    // The timeline events recorded while `fn` ran.
    Events during(const std::function<void()>& fn) {
        const auto& all = qel::Timeline::global().events();
        const std::size_t from = all.size();
        fn();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }
    Events runFor(double seconds) {
        return during([&] { harness.runFor(seconds); });
    }
    static std::size_t rewardsGiven() {
        return countOf(qel::Timeline::global().logLines(), "Manager Controller Give Reward.");
    }

    AdsMainManagerController& manager() { return *AdsMainManagerController::instance; }

    qeltest::EngineHarness harness;
};

}  // namespace adstest
