#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics/FacebookSdk.h"
#include "platform/analytics/Flurry.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Timeline.h"
#include "platform/files/Files.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;
using qel::FacebookSdk;
using qel::Flurry;

namespace {

class Analytics : public ::testing::Test {
protected:
    void SetUp() override {
        qel::Files::setPrivateRoot(root.string());
        qel::StaticReset::resetAll();
        qel::Timeline::global().clear();
    }
    void TearDown() override {
        // The root is global to the process, so it goes back to "private"; otherwise later tests
        // would go on using this test's scratch folder.
        qel::Files::setPrivateRoot("private");
        qel::StaticReset::resetAll();
    }
    // Splits on raw line breaks, so an event name written without escaping its line break would
    // show up as an extra line.
    std::vector<std::string> fileLines() const {
        std::ifstream in(root / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Must stay above root: members are initialised in the order they are declared, and root reads
    // the path of scratch.
    qeltest::ScratchDir scratch{"qel-analytics"};
    const fs::path root = scratch.path();
};

}  // namespace

TEST_F(Analytics, InitCompletesOnALaterPumpNotInsideInit) {
    int calls = 0;
    FacebookSdk::Init([&] {
        ++calls;
        EXPECT_TRUE(FacebookSdk::IsInitialized()) << "initialised before the callback runs";
    });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(FacebookSdk::IsInitialized());

    FacebookSdk::pump();
    EXPECT_EQ(calls, 1);
    FacebookSdk::pump();
    EXPECT_EQ(calls, 1) << "delivered once";

    // Init from inside a completion waits for the next pump.
    int nested = 0;
    // The first pump runs the outer completion, which queues the inner one, and only the second
    // pump runs that. A pump that went on until its queue was empty would already make nested 1 at
    // the first check, and a completion that keeps calling Init would never let it return.
    FacebookSdk::Init([&] { FacebookSdk::Init([&] { ++nested; }); });
    FacebookSdk::pump();
    EXPECT_EQ(nested, 0);
    FacebookSdk::pump();
    EXPECT_EQ(nested, 1);
}

TEST_F(Analytics, ANewAppRunStartsUninitialisedAndDropsPendingCompletions) {
    bool called = false;
    FacebookSdk::Init([&] { called = true; });
    FacebookSdk::SetFirstAppId("1234");
    // The reset comes while the completion is still queued, so the pump after it must find nothing
    // to run.
    qel::StaticReset::resetAll();
    FacebookSdk::pump();
    EXPECT_FALSE(called);
    EXPECT_FALSE(FacebookSdk::IsInitialized());
    EXPECT_TRUE(FacebookSdk::AppIds().empty());
    EXPECT_FALSE(Flurry::isStarted());
}

TEST_F(Analytics, FirstAppIdReplacesOrCreatesTheFirstSlot) {
    FacebookSdk::SetFirstAppId("analytics-id");
    EXPECT_EQ(FacebookSdk::AppIds(), std::vector<std::string>{"analytics-id"});
    // AppIds gives access to the stored list itself, so this addition is still there when the
    // first slot is replaced.
    FacebookSdk::AppIds().push_back("second");
    FacebookSdk::SetFirstAppId("changed");
    EXPECT_EQ(FacebookSdk::AppIds(), (std::vector<std::string>{"changed", "second"}));
}

TEST_F(Analytics, EveryCallIsATimelineEventAndAFileLine) {
    FacebookSdk::Init();
    FacebookSdk::ActivateApp();
    FacebookSdk::LogAppEvent("fb_mobile_level_achieved", 1.0);
    Flurry::StartSession("flurry-key", "flurry-key");
    Flurry::LogEvent("Consent Check");
    // The quote and the line break have to be escaped in the file to keep one line per call, while
    // the timeline holds the name as given.
    Flurry::LogEvent("quote \" and\nline break");

    struct Expected {
        const char* service;
        std::string name;
        bool hasValue;
    };
    const Expected expected[] = {
        {"facebook", "#init", false},
        {"facebook", "#activate_app", false},
        {"facebook", "fb_mobile_level_achieved", true},
        {"flurry", "#start_session", false},
        {"flurry", "Consent Check", false},
        {"flurry", "quote \" and\nline break", false},
    };
    auto events = qel::Timeline::global().find("analytics");
    auto lines = fileLines();
    // The sizes are asserted because the loop below indexes both lists by the position in
    // expected.
    ASSERT_EQ(events.size(), std::size(expected));
    ASSERT_EQ(lines.size(), std::size(expected)) << "one line per call, whatever the name holds";
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = expected[i];
        EXPECT_TRUE(events[i]->matches("analytics", {{"service", e.service}, {"name", e.name}})) << e.name;
        EXPECT_EQ(events[i]->get("value") != nullptr, e.hasValue) << e.name;
        auto j = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(j["service"], e.service);
        EXPECT_EQ(j["name"], e.name);
        EXPECT_EQ(j.contains("value"), e.hasValue) << lines[i];
    }
    // The two records differ in type: the timeline keeps the value as the text "1.0", the file as
    // a JSON number.
    EXPECT_EQ(events[2]->str("value"), "1.0");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["value"], 1.0);

    EXPECT_EQ(Flurry::androidApiKey(), "flurry-key");
    for (const auto& line : lines) EXPECT_EQ(line.find("flurry-key"), std::string::npos) << "keys are not written";
}

TEST_F(Analytics, AppendsToWhatEarlierRunsWrote) {
    { std::ofstream(root / "analytics.jsonl") << "{\"service\":\"flurry\",\"name\":\"earlier run\"}\n"; }
    // The stream above is a temporary that closes at the end of its statement, so the earlier line
    // is on disk before this call appends.
    Flurry::LogEvent("this run");
    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "earlier run");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "this run");
}

TEST_F(Analytics, AnUnwritableLogIsReportedOncePerRunAndEventsStillReachTheTimeline) {
    fs::create_directories(root / "analytics.jsonl");  // a folder where the file should be
    Flurry::LogEvent("a");
    // The second failure comes from another service. The single log line expected below shows that
    // both share one report per run.
    FacebookSdk::LogAppEvent("b", 2.5);
    EXPECT_EQ(qel::Timeline::global().count("analytics"), 2u);
    auto logs = qel::Timeline::global().logLines();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("analytics.jsonl"), std::string::npos) << logs[0];
}

// The log is capped: past 1 MiB it moves to analytics.jsonl.1 (replacing the older one) and starts
// again, whole lines only, in order; kept in memory it answers the same.
TEST_F(Analytics, TheLogRotatesAtOneMebibyteKeepingOneOlderFile) {
    for (const bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "in memory" : "on disk");
        qel::Files::setPrivateInMemory(inMemory);
        const std::string log = (root / "analytics.jsonl").string();
        const std::string older = log + ".1";
        const std::string pad(200, 'x');
        int next = 0;
        // Lines of the file, checked whole; their numbers in order.
        auto numbers = [](const std::string& path) {
            std::vector<int> out;
            const auto lines = qel::Files::readLines(path);
            if (!lines) return out;
            for (const std::string& line : *lines)
                if (!line.empty()) out.push_back(std::stoi(nlohmann::json::parse(line)["name"].get<std::string>()));
            return out;
        };
        // Three rotations' worth: the oldest lines are gone, the rest follow on from one file to the next.
        while (next < 16000) Flurry::LogEvent(std::to_string(next++) + pad);
        const auto current = numbers(log), previous = numbers(older);
        ASSERT_FALSE(current.empty());
        ASSERT_FALSE(previous.empty());
        EXPECT_LE(qel::Files::readBytes(log)->size(), std::size_t{1} << 20);
        EXPECT_LE(qel::Files::readBytes(older)->size(), std::size_t{1} << 20);
        EXPECT_GT(qel::Files::readBytes(older)->size(), (std::size_t{1} << 20) - 300);
        EXPECT_EQ(current.back(), next - 1);
        EXPECT_EQ(previous.back() + 1, current.front());
        for (std::size_t i = 1; i < previous.size(); ++i) ASSERT_EQ(previous[i], previous[i - 1] + 1);
        for (std::size_t i = 1; i < current.size(); ++i) ASSERT_EQ(current[i], current[i - 1] + 1);
        EXPECT_FALSE(qel::Files::exists(log + ".2"));
        qel::Files::remove(log);
        qel::Files::remove(older);
    }
    qel::Files::setPrivateInMemory(false);
}
