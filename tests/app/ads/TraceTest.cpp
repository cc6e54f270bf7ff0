// qel-ads trace: one seed's requests step by step agree with that run's timeline, which tracing leaves
// as qel-game writes it; its requests are the ones the study counts for that seed.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameOptions.h"
#include "app/HeadlessHost.h"
#include "app/ads/AdsTool.h"
#include "platform/files/Files.h"
#include "tests/support/ScratchDir.h"

namespace {

using nlohmann::json;

const std::string kStudy = std::string(QEL_SOURCE_DIR) + "/assets/scenarios/ads_fill_study.json";

std::string capture(const std::vector<std::string>& args, int& status) {
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    status = adstool::runAdsTool(args);
    std::cout.rdbuf(old);
    return out.str();
}

std::vector<json> lines(const std::string& path) {
    std::vector<json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

bool hasAdEvent(const std::vector<json>& timeline, const std::string& network, const std::string& format, const std::string& op, double rt) {
    for (const json& e : timeline)
        if (e["kind"] == "ad" && e["network"] == network && e["op"] == op && e["rt"].get<double>() == rt &&
            (format.empty() || e["format"] == format))
            return true;
    return false;
}

TEST(Trace, OneSeedsRequestsMatchThatRunsTimeline) {
    const qeltest::ScratchDir dir("qel-ads-trace");
    int status = -1;
    const json trace = json::parse(capture({"trace", "--scenario", kStudy, "--seed", "5", "--json", "--timeline", dir / "traced.jsonl"}, status));
    ASSERT_EQ(status, 0);
    // Tracing changes nothing of the run.
    auto parsed = app::parseGameOptions({"--headless", "--scenario", kStudy, "--seed", "5", "--timeline", dir / "game.jsonl"});
    ASSERT_TRUE(parsed.options);
    ASSERT_EQ(app::runHeadless(*parsed.options), 0);
    EXPECT_TRUE(qel::Files::readText(dir / "traced.jsonl").value() == qel::Files::readText(dir / "game.jsonl").value());

    const std::vector<json> timeline = lines(dir / "game.jsonl");
    const json& requests = trace["requests"];
    ASSERT_GE(requests.size(), 5u);
    int loadsChecked = 0, showsChecked = 0;
    for (const json& r : requests) {
        for (const json& s : r["steps"])
            if (s["kind"] == "offer" && s["asked_to_load"].get<bool>()) {
                // The walk's request to load is the network's load call at that moment.
                EXPECT_TRUE(hasAdEvent(timeline, s["network"], "", "load", s["rt"])) << s.dump();
                ++loadsChecked;
            }
        if (r["outcome"] == "network") {
            // Fetched by its show, a splash ad is on screen once it has loaded.
            const std::string op = r["format"] == "splash" ? "loaded" : "show";
            EXPECT_TRUE(hasAdEvent(timeline, r["network"], r["format"], op, r["on_screen_rt"])) << r.dump();
            ++showsChecked;
        }
        if (r["outcome"] == "not served") {
            EXPECT_FALSE(r["reason"].get<std::string>().empty());
        }
    }
    EXPECT_GT(loadsChecked, 0);
    EXPECT_GT(showsChecked, 0);

    // The placement filter keeps that placement's requests, as many as the study counts for the seed.
    const json gameplay = json::parse(capture({"trace", "--scenario", kStudy, "--seed", "5", "--json", "--placement", "gameplay"}, status));
    ASSERT_EQ(adstool::runAdsTool({"simulate", "--scenario", kStudy, "--seed", "5", "--runs", "1", "--out", dir / "study"}), 0);
    const json summary = json::parse(qel::Files::readText(dir / "study/summary.json").value());
    EXPECT_EQ(gameplay["requests"].size(), summary["placements"]["gameplay"]["requests"].get<std::size_t>());
    for (const json& r : gameplay["requests"]) EXPECT_EQ(r["placement"], "gameplay");

    const std::string text = capture({"trace", "--scenario", kStudy, "--seed", "5", "--placement", "splash"}, status);
    EXPECT_NE(text.find("splash request 1\n    walk 1, position 0: \"startapp\"\n"), std::string::npos) << text;
}

}  // namespace
