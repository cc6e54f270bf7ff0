#pragma once
// Fixture of the mediation tests: a clean app run with the ad-manager object built over the sandbox
// networks. Every network load fails unless the test lists the (network, format) pairs that fill before
// the object is built; the start-up loads are then given time to land. Helpers read back what a call
// did from the timeline.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "inhouse/InhouseScenes.h"
#include "mediation/AdManagerObject.h"
#include "mediation/AdsMainManagerController.h"
#include "platform/ads/AdSandbox.h"
#include "platform/ads/IronSource.h"
#include "platform/android/Platform.h"
#include "platform/engine/Timeline.h"
#include "platform/settings/Settings.h"
#include "sdk/AdIDs.h"
#include "sdk/HalvornAds.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TimelineQueries.h"

namespace mediationtest {

using qeltest::adOps;
using qeltest::analyticsNames;
using qeltest::contains;
using qeltest::countOf;
using qeltest::logLines;

using Pairs = std::vector<std::pair<std::string, std::string>>;

class MediationTest : public ::testing::Test {
protected:
    void SetUp() override {
        qel::Settings::setStore(nullptr);
        qel::Platform::setKind(qel::PlatformKind::Android);
        scenes::registerInhouseScenes(harness.engine().scenes());
        using QelAdSdk::AdIDs;
#define QEL_MEDIATION_TEST_ID(name) AdIDs::name = std::string("id-") + #name;
        QEL_ADIDS_TEXT_FIELDS(QEL_MEDIATION_TEST_ID)
#undef QEL_MEDIATION_TEST_ID
        QelAdSdk::HalvornAds::AdmobFill = true;
        qel::AdPlan none;
        none.fillProbability = 0;
        none.latency = 0.1;
        qel::AdSandbox::setDefaultPlan(none);
    }

    // Builds the ad-manager object with `filling` pairs filling, and lets the start-up loads land.
    AdsMainManagerController& build(const Pairs& filling = {}) {
        for (const auto& [network, format] : filling) fill(network, format);
        qel::ironsource::Agent().init("iron-key");
        createAdManagerObject();
        harness.runFor(2.0);
        return *AdsMainManagerController::instance;
    }

    // A shown ad stays up until `showSeconds` have passed (negative: until the host closes it).
    static void fill(const std::string& network, const std::string& format, double showSeconds = -1,
                     qel::RewardOutcome rewarded = qel::RewardOutcome::Complete) {
        qel::AdPlan plan;
        plan.fillProbability = 1;
        plan.latency = 0.1;
        plan.showSeconds = showSeconds;
        plan.rewarded = rewarded;
        qel::AdSandbox::setPlan(network, format, plan);
    }

    // The timeline events recorded while `fn` ran.
    std::vector<qel::TimelineEvent> during(const std::function<void()>& fn) {
        const auto& all = qel::Timeline::global().events();
        const std::size_t from = all.size();
        fn();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }

    // A new app run in the same test, for table cases that each need a fresh manager.
    void freshRun() {
        harness.newRun();
        harness.engine().scenes().clearBuildList();
        SetUp();
    }

    qeltest::EngineHarness harness;
};

}  // namespace mediationtest
