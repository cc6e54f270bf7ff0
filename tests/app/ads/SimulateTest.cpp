// qel-ads simulate and merge: a study's summary and report, the replay of a run from its seed, shards
// that add up to the whole study, and worker processes that count what one process counts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/GameOptions.h"
#include "app/HeadlessHost.h"
#include "app/ads/AdsTool.h"
#include "app/ads/StudyConfiguration.h"
#include "sdk/StringCipher.h"
#include "platform/files/Files.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Level 1 won and level 2 lost, with no interstitial fill from any network but Unity (one in two): the
// gameplay placement reaches the in-house fallback in some runs and not in others.
constexpr const char* kStudy = R"({
  "seconds": 125, "seed": 3, "settings": {"ConsentAd": 1},
  "ads": {
    "admob": {"interstitial": {"fill": 0}, "smart_banner": {"fill": 0.5}, "banner": {"fill": 0.5}},
    "fb": {"interstitial": {"fill": 0}}, "chartboost": {"interstitial": {"fill": 0}},
    "ironsource": {"interstitial": {"fill": 0}}, "applovin": {"interstitial": {"fill": 0}},
    "unityad": {"interstitial": {"fill": 0.5}}, "startapp": {"interstitial": {"fill": 0.5}}
  },
  "actions": [
    {"at": 32, "clock": "real", "tap": "PlayBtn"}, {"at": 34, "clock": "real", "tap": "Level1"},
    {"at": 46.5, "clock": "real", "tap": "PlayButton"}, {"at": 49, "clock": "real", "shoot": "Fruit 1"},
    {"at": 49.5, "clock": "real", "shoot": "Fruit 2"}, {"at": 50, "clock": "real", "shoot": "Fruit 3"},
    {"at": 55, "clock": "real", "tap": "LaterBtn"}, {"at": 56, "clock": "real", "tap": "NextBtn"},
    {"at": 58, "clock": "real", "tap": "PlayButton"}
  ]
})";

// Gives each test its own scratch folder holding kStudy as study.json, and runs the tool inside
// the test process, so a test sees its exit status directly and reads its results back from the
// folder.
class Simulate : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name goes into the folder name. gtest has a current test only while
        // one runs, SetUp included, so the folder is made here and not in a constructor of a
        // static object.
        scratch_ = std::make_unique<qeltest::ScratchDir>("qel-ads-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        dir_ = scratch_->path();
        scenario_ = (dir_ / "study.json").string();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // scenario.
        ASSERT_TRUE(qel::Files::writeText(scenario_, kStudy));
    }

    // Takes the arguments without a program name and returns the exit status: the tests expect 0
    // for success, 1 for a merge that is refused and 2 for input rejected up front.
    int ads(std::vector<std::string> args) { return adstool::runAdsTool(args); }
    // Takes the bare folder name, while --out gets path() of the same name. Parsing a missing or
    // broken file throws, which fails the test, so the run's status is asserted first.
    json summary(const std::string& out) const {
        std::ifstream in(dir_ / out / "summary.json");
        return json::parse(in);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::unique_ptr<qeltest::ScratchDir> scratch_;
    fs::path dir_;
    std::string scenario_;
};

TEST_F(Simulate, WritesTheSummaryAndAReportWhoseFallbackSeedsReplayTheirRuns) {
    ASSERT_EQ(ads({"simulate", "--scenario", scenario_, "--runs", "12", "--out", path("out"), "--timelines"}), 0);
    const json s = summary("out");
    EXPECT_EQ(s["runs_done"], 12);
    EXPECT_EQ(s["levels"]["won"], 12);
    EXPECT_EQ(s["levels"]["lost"], 12);
    const json& gameplay = s["placements"]["gameplay"];
    EXPECT_EQ(gameplay["requests"].get<int>(), 36);  // three per run
    EXPECT_EQ(gameplay["served"].get<int>() + gameplay["not_served"].get<int>(), 36);
    // Unity at the walk's third step (after fb and admob), else StartApp as the fallback's first stage.
    for (const auto& [network, n] : gameplay["by_network"].items()) EXPECT_EQ(network, "unityad");
    EXPECT_TRUE(gameplay["walk_steps"].contains("2")) << gameplay.dump();
    EXPECT_TRUE(gameplay["in_house"].contains("stage 1 startapp")) << gameplay.dump();
    ASSERT_GT(s["fallback_runs_total"].get<int>(), 0);
    ASSERT_LT(s["fallback_runs_total"].get<int>(), 12);

    const std::string html = qel::Files::readText(path("out/report.html")).value();
    std::size_t images = 0;
    for (std::size_t at = 0; (at = html.find("src=\"data:image/png;base64,", at)) != std::string::npos; ++at) ++images;
    EXPECT_EQ(images, 3u);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("src=\"http"), std::string::npos);

    // The seed the report gives replays that run's timeline event for event.
    const json& run = s["fallback_runs"][0];
    const std::string seed = std::to_string(run["seed"].get<std::uint64_t>());
    EXPECT_NE(html.find("--seed " + seed + "</code>"), std::string::npos);
    EXPECT_EQ(run["replay"], "qel-game --headless --scenario " + scenario_ + " --seed " + seed);
    auto parsed = app::parseGameOptions({"--headless", "--scenario", scenario_, "--seed", seed, "--timeline", path("replay.jsonl")});
    ASSERT_TRUE(parsed.options);
    ASSERT_EQ(app::runHeadless(*parsed.options), 0);
    const std::string replay = qel::Files::readText(path("replay.jsonl")).value();
    const std::string simulated = qel::Files::readText(path("out/timelines/seed-" + seed + ".jsonl")).value();
    EXPECT_GT(replay.size(), 10000u);
    EXPECT_TRUE(replay == simulated);
}

TEST_F(Simulate, ShardsAddUpToTheWholeStudyAndMergeOnce) {
    ASSERT_EQ(ads({"simulate", "--scenario", scenario_, "--runs", "6", "--out", path("all")}), 0);
    ASSERT_EQ(ads({"simulate", "--scenario", scenario_, "--runs", "6", "--shard", "1/2", "--out", path("s1")}), 0);
    ASSERT_EQ(ads({"simulate", "--scenario", scenario_, "--runs", "6", "--shard", "2/2", "--out", path("s2")}), 0);
    EXPECT_EQ(summary("s1")["runs_done"], 3);
    ASSERT_EQ(ads({"merge", path("s1"), path("s2"), "--out", path("merged")}), 0);
    const json all = summary("all");
    const json merged = summary("merged");
    for (const char* key : {"runs_done", "networks", "banner_shows", "levels", "fallback_runs_total", "fallback_runs"})
        EXPECT_EQ(merged[key], all[key]) << key;
    EXPECT_EQ(merged["placements"], all["placements"]);
    // The same shard twice would count its runs twice.
    EXPECT_EQ(ads({"merge", path("s1"), path("s1"), "--out", path("twice")}), 1);
}

// Workers forked from the study's process count what one process counts, to the byte: every sum is
// of whole numbers, whatever order the slices come back in.
TEST_F(Simulate, WorkerProcessesWriteTheSummaryOneProcessWrites) {
    ASSERT_EQ(ads({"simulate", "--scenario", scenario_, "--runs", "8", "--out", path("one")}), 0);
    ASSERT_EQ(ads({"simulate", "--scenario", scenario_, "--runs", "8", "--jobs", "3", "--out", path("three")}), 0);
    const std::string one = qel::Files::readText(path("one/summary.json")).value();
    EXPECT_GT(summary("one")["runs_done"].get<int>(), 0);
    EXPECT_TRUE(one == qel::Files::readText(path("three/summary.json")).value());
}

TEST_F(Simulate, TheCommandLineIsCheckedBeforeAnyRun) {
    EXPECT_EQ(ads({"simulate", "--runs", "2"}), 2);  // no --out
    // A shard's index may not exceed the shard count, and the count may not be zero.
    EXPECT_EQ(ads({"simulate", "--shard", "3/2", "--out", path("x")}), 2);
    EXPECT_EQ(ads({"simulate", "--shard", "1/0", "--out", path("x")}), 2);
    // Valid JSON whose ad_close value is not accepted, so the scenario check has to reject it, not
    // the JSON parser.
    ASSERT_TRUE(qel::Files::writeText(path("bad.json"), R"({"actions": [{"at": 1, "ad_close": "nobody"}]})"));
    std::ostringstream err;
    // The tool runs in this process, so swapping the buffer of cerr catches its message. The old
    // buffer must go back before err is destroyed, and the check in between is an EXPECT because
    // an ASSERT could return early and skip that.
    std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
    EXPECT_EQ(ads({"simulate", "--scenario", path("bad.json"), "--out", path("x")}), 2);
    std::cerr.rdbuf(old);
    EXPECT_NE(err.str().find("actions[0].ad_close"), std::string::npos) << err.str();
    // The rejected commands must not have created their output folder.
    EXPECT_FALSE(fs::exists(path("x")));
    EXPECT_EQ(ads({"merge", path("nothing-here"), "--out", path("y")}), 2);
}

// qel-game's rules for a run's length and seeds; an output folder that cannot be written is said
// before any run, not after all of them.
TEST_F(Simulate, LengthSeedsAndTheOutputFolderAreRefusedBeforeTheFirstRun) {
    ASSERT_TRUE(qel::Files::writeText(path("file"), "x"));
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seed", "-1"}, "--seed -1"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        // Run k has seed S + k: the second run's seed would wrap round to 0.
        {{"--seed", "18446744073709551615", "--runs", "2"}, "would pass"},
        {{"--out", path("file/sub")}, "output folder"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"simulate", "--scenario", scenario_};
        args.insert(args.end(), c.args.begin(), c.args.end());
        for (const auto& [option, value] : {std::pair{"--runs", std::string("1")}, {"--out", path("out")}})
            if (std::find(c.args.begin(), c.args.end(), option) == c.args.end()) args.insert(args.end(), {option, value});
        std::ostringstream err;
        std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
        const int status = ads(args);
        std::cerr.rdbuf(old);
        EXPECT_EQ(status, 2) << c.says;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(path("out/summary.json"))) << c.says;
    }
    // The largest seed is a seed.
    EXPECT_EQ(ads({"simulate", "--scenario", scenario_, "--runs", "1", "--seconds", "1", "--seed", "18446744073709551615", "--out",
                   path("max")}),
              0);
    EXPECT_EQ(summary("max")["seed"].get<std::uint64_t>(), 18446744073709551615ull);
}

// A merge short of a shard is said and refused, unless it is asked for as partial; then the page says it.
TEST_F(Simulate, AMergeShortOfAShardNamesItAndIsPartialOnlyWhenAsked) {
    for (const char* shard : {"1/3", "3/3"})
        ASSERT_EQ(ads({"simulate", "--scenario", scenario_, "--runs", "3", "--seconds", "20", "--shard", shard, "--out",
                       path(std::string("s") + shard[0])}),
                  0);
    std::ostringstream err;
    std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
    EXPECT_EQ(ads({"merge", path("s1"), path("s3"), "--out", path("merged")}), 1);
    std::cerr.rdbuf(old);
    EXPECT_NE(err.str().find("2/3"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(path("merged/summary.json")));
    ASSERT_EQ(ads({"merge", path("s1"), path("s3"), "--partial", "--out", path("merged")}), 0);
    EXPECT_EQ(summary("merged")["missing_shards"], json::parse(R"(["2/3"])"));
    const std::string page = qel::Files::readText(path("merged/report.html")).value();
    EXPECT_NE(page.find("Partial: 1 of 3 runs are missing (shard 2/3)"), std::string::npos);
}

// The replay command of a run reads back as the file it names, whatever its name holds: spaces, shell
// syntax, a quote, a byte that is not UTF-8. Pasted into a shell it replays that run and nothing else.
TEST_F(Simulate, ReplayCommandsAreQuotedForTheShell) {
    const fs::path folder = dir_ / "sp ace";
    fs::create_directories(folder);
    const std::string odd = (folder / "my 'study';touch PWN.json\xff.json").string();
    ASSERT_TRUE(qel::Files::writeText(odd, kStudy));
    ASSERT_EQ(ads({"simulate", "--scenario", odd, "--runs", "12", "--out", path("out")}), 0);
    const json s = summary("out");
    ASSERT_FALSE(s["fallback_runs"].empty());
    std::string command = s["fallback_runs"][0]["replay"].get<std::string>();
    ASSERT_EQ(command.rfind("qel-game ", 0), 0u);
    command = std::string(QEL_BINARY_DIR) + "/bin/qel-game --seconds 1" + command.substr(std::string("qel-game").size());
    const std::string shell = "cd '" + dir_.string() + "' && " + command + " > /dev/null";
    EXPECT_EQ(std::system(shell.c_str()), 0) << command;
    EXPECT_FALSE(fs::exists(dir_ / "PWN.json"));
}

// The shipped study serves the documents and waits for the screens instead of timing its taps: every
// action is carried out after the longer splash; its summary and page state the documents in force,
// and its figures add up.
TEST_F(Simulate, TheShippedStudyRunsUnderItsDocumentsAndItsFiguresAddUp) {
    const std::string study = std::string(QEL_SOURCE_DIR) + "/assets/scenarios/ads_fill_study.json";
    ASSERT_EQ(ads({"simulate", "--scenario", study, "--runs", "4", "--out", path("out")}), 0);
    const json s = summary("out");
    EXPECT_EQ(s["runs_with_failed_actions"], 0);
    EXPECT_EQ(s["documents_read"], json::parse(R"({"local+account+global": 4})"));
    EXPECT_EQ(s["levels"], json::parse(R"({"won": 4, "lost": 4})"));
    const json& docs = s["configuration"]["documents"];
    ASSERT_EQ(docs.size(), 3u);
    const std::string global = qel::Files::readText(std::string(QEL_SOURCE_DIR) + "/assets/server/GlobalDetails.xml").value();
    EXPECT_EQ(docs[2]["sha256"], adstool::StudyConfiguration::sha256(global));
    EXPECT_EQ(s["configuration"]["effective"]["kind"], "Global");
    for (const auto& [name, p] : s["placements"].items()) {
        long byNetwork = 0, inHouse = 0, notServed = 0;
        for (const auto& [k, n] : p["by_network"].items()) byNetwork += n.get<long>();
        for (const auto& [k, n] : p["in_house"].items()) inHouse += n.get<long>();
        for (const auto& [k, n] : p["not_served_by_reason"].items()) notServed += n.get<long>();
        EXPECT_EQ(byNetwork + inHouse, p["served"].get<long>()) << name;
        EXPECT_EQ(notServed, p["not_served"].get<long>()) << name;
        EXPECT_EQ(p["served"].get<long>() + p["not_served"].get<long>(), p["requests"].get<long>()) << name;
    }
    for (const auto& [network, formats] : s["networks"].items())
        for (const auto& [format, f] : formats.items()) {
            const long answered = f["filled"].get<long>() + f["failed"].get<long>();
            EXPECT_LE(f["filled"].get<long>(), answered);
            EXPECT_EQ(answered + f["coalesced"].get<long>() + f["dropped"].get<long>() + f["unanswered_at_end"].get<long>(),
                      f["load_requests"].get<long>())
                << network << " " << format;
        }
    const std::string page = qel::Files::readText(path("out/report.html")).value();
    EXPECT_NE(page.find(docs[2]["sha256"].get<std::string>()), std::string::npos);
    EXPECT_NE(page.find("https://ads.qelgames.example/QTS1/GlobalDetails.txt"), std::string::npos);
}

// Documents given on the command line, encrypted under another pass phrase, replace what the scenario
// serves; the study states them, and writes the scenario that replays its runs with them.
TEST_F(Simulate, DocumentsGivenOnTheCommandLineAreServedAndReplayed) {
    std::string text = qel::Files::readText(std::string(QEL_SOURCE_DIR) + "/assets/server/GlobalDetails.xml").value();
    text.replace(text.find("GpAdOrder=\"fb,admob,"), 21, "GpAdOrder=\"chartboost,");
    ASSERT_TRUE(qel::Files::writeText(path("pass"), "another phrase\n"));
    ASSERT_TRUE(qel::Files::writeText(path("global.txt"), EncryptStringSample::StringCipher::Encrypt(text, "another phrase")));
    ASSERT_TRUE(qel::Files::writeText(path("launch.json"), R"({"seconds": 60, "launch_routes": true, "settings": {"ConsentAd": 1},
        "ads": {"fb": {"interstitial": {"fill": 0}}, "chartboost": {"interstitial": {"fill": 0}}, "unityad": {"interstitial": {"fill": 0}},
                "ironsource": {"interstitial": {"fill": 0}}, "applovin": {"interstitial": {"fill": 0}},
                "startapp": {"interstitial": {"fill": 0}}},
        "actions": [{"after": "Main_Scene", "delay": 1, "tap": "ExitBtn"}]})"));
    ASSERT_EQ(ads({"simulate", "--scenario", path("launch.json"), "--global", path("global.txt"), "--pass-file", path("pass"), "--runs",
                   "3", "--timelines", "--out", path("out")}),
              0);
    const json s = summary("out");
    EXPECT_EQ(s["configuration"]["documents"][2]["sha256"], adstool::StudyConfiguration::sha256(text));
    EXPECT_EQ(s["configuration"]["effective"]["placements"][1]["order"][0], "chartboost");
    ASSERT_TRUE(fs::exists(path("out/scenario.json")));
    EXPECT_EQ(qel::Files::readText(path("out/documents/global.xml")).value(), text);
    // The exit placement reaches the fallback in every run (nothing fills): its replay is that run.
    ASSERT_FALSE(s["fallback_runs"].empty());
    const json& run = s["fallback_runs"][0];
    const std::string seed = std::to_string(run["seed"].get<std::uint64_t>());
    EXPECT_EQ(run["replay"], "qel-game --headless --scenario " + path("out/scenario.json") + " --seed " + seed);
    auto parsed = app::parseGameOptions({"--headless", "--scenario", path("out/scenario.json"), "--seed", seed, "--timeline", path("replay.jsonl")});
    ASSERT_TRUE(parsed.options);
    ASSERT_EQ(app::runHeadless(*parsed.options), 0);
    EXPECT_TRUE(qel::Files::readText(path("replay.jsonl")).value() == qel::Files::readText(path("out/timelines/seed-" + seed + ".jsonl")).value());
}

}  // namespace
