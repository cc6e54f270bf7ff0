// qel-ads compare and the revenue model: the paired interval's arithmetic, the figures and revenue of
// a run, the model's rows and their errors, and whole comparisons: the same documents on both sides
// differ in nothing (common random numbers), a changed order shows its difference with an interval
// that leaves 0 out, a sweep is a comparison per point, and workers and shards add up to the bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/ads/AdsTool.h"
#include "app/ads/Comparison.h"
#include "app/ads/RevenueModel.h"
#include "platform/files/Files.h"
#include "tests/support/ScratchDir.h"

namespace {

using adstool::ComparisonSummary;
using adstool::PairedSums;
using adstool::RevenueModel;
using nlohmann::json;

const std::string kSource = std::string(QEL_SOURCE_DIR) + "/assets/";

TEST(Comparison, ThePairedIntervalIsStudentsTOverTheDifferences) {
    struct Case {
        std::vector<std::pair<long long, long long>> runs;  // A, B
        double difference, low, high;
    } cases[] = {
        // Differences 1, 2, 3, 4: mean 2.5, s = 1.2910, t(3) = 3.1824.
        {{{0, 1}, {0, 2}, {0, 3}, {0, 4}}, 2.5, 2.5 - 3.1824 * 1.2909944 / 2, 2.5 + 3.1824 * 1.2909944 / 2},
        // The same value on both sides in every run: no difference and no spread.
        {{{5, 5}, {7, 7}, {1, 1}}, 0, 0, 0},
        // A constant shift: an interval of width 0 around it.
        {{{1, 3}, {4, 6}}, 2, 2, 2},
    };
    for (const auto& c : cases) {
        adstool::ComparisonPoint p;
        for (const auto& [a, b] : c.runs) {
            p.figures["x"].add(a, b);
            ++p.runs;
        }
        const auto f = p.figure("x");
        EXPECT_NEAR(f.difference, c.difference, 1e-9);
        EXPECT_NEAR(f.low, c.low, 1e-3);
        EXPECT_NEAR(f.high, c.high, 1e-3);
    }
    // One run has no interval.
    adstool::ComparisonPoint one;
    one.figures["x"].add(1, 2);
    one.runs = 1;
    EXPECT_TRUE(std::isinf(one.figure("x").low));
    for (const auto& [df, t] : std::vector<std::pair<long, double>>{{1, 12.706}, {10, 2.228}, {11, 2.201}, {30, 2.042}, {1000, 1.962}})
        EXPECT_NEAR(ComparisonSummary::t975(df), t, 2e-3) << df;
}

// A run's tally as the model reads it: ads on screen per network and format, and the ones that served
// each placement.
app::RunTally tallyWithShows() {
    app::RunTally t;
    t.networks["fb"]["interstitial"].shows = 2;
    t.networks["fb"]["native"].shows = 3;
    t.networks["admob"]["banner"].shows = 10;
    t.placements["gameplay"].shows["fb/interstitial"] = 2;
    t.placements["banner"].shows["admob/banner"] = 10;
    return t;
}

TEST(RevenueModel, TheMostSpecificRowPricesEachAdOnScreen) {
    const qeltest::ScratchDir dir("qel-revenue");
    ASSERT_TRUE(qel::Files::writeText(dir / "model.csv",
                                      "network,format,ecpm,fill,country,hour\n"
                                      "fb,*,1.0,,,\n"
                                      "fb,interstitial,5.0,,,\n"
                                      "fb,interstitial,8.0,0.4,US,\n"
                                      "fb,interstitial,9.0,,US,20\n"
                                      "admob,banner,0.5,,,\n"));
    const RevenueModel m = RevenueModel::read(dir / "model.csv");
    struct Case {
        RevenueModel::Context context;
        long long total, gameplay, other;
    } cases[] = {
        // Per ad: an eCPM in millionths is eCPM * 1000. fb native at 1.0 (the * row), banner at 0.5.
        {{"IN", 3}, 2 * 5000 + 3 * 1000 + 10 * 500, 2 * 5000, 3 * 1000},
        {{"US", 3}, 2 * 8000 + 3 * 1000 + 10 * 500, 2 * 8000, 3 * 1000},
        {{"US", 20}, 2 * 9000 + 3 * 1000 + 10 * 500, 2 * 9000, 3 * 1000},
    };
    for (const auto& c : cases) {
        const auto r = m.revenue(tallyWithShows(), c.context);
        EXPECT_EQ(r.total, c.total) << c.context.country << " " << c.context.hour;
        EXPECT_EQ(r.placements.at("gameplay"), c.gameplay);
        EXPECT_EQ(r.placements.at("banner"), 5000);
        EXPECT_EQ(r.placements.at("native and other"), c.other);
        EXPECT_EQ(r.networks.at("admob"), 5000);
    }
    // Only US gives fb's interstitial a fill of its own, after the general rows.
    const auto us = m.overrides({"US", 3});
    ASSERT_EQ(us.size(), 1u);
    EXPECT_EQ(us[0].network, "fb");
    EXPECT_EQ(us[0].format, "interstitial");
    EXPECT_DOUBLE_EQ(us[0].value, 0.4);
    EXPECT_TRUE(m.overrides({"IN", 3}).empty());
    // A run's country and hour come from its seed alone, by the shares given.
    RevenueModel shared = m;
    shared.setCountries("US=3,IN=1");
    int us100 = 0;
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        const auto c = shared.contextOf(seed);
        EXPECT_EQ(c.country, shared.contextOf(seed).country);
        EXPECT_GE(c.hour, 0);
        EXPECT_LT(c.hour, 24);
        us100 += c.country == "US";
    }
    EXPECT_NEAR(us100 / 400.0, 0.75, 0.07);
}

TEST(RevenueModel, AFileThatIsNotAModelIsRefusedNamingItsLine) {
    const qeltest::ScratchDir dir("qel-revenue");
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "no header"},
        {"network,ecpm\nfb,1\n", "no \"format\" column"},
        {"network,format,ecpm,price\n", "unknown column \"price\""},
        {"network,format,ecpm\nfacebook,interstitial,1\n", ":2: \"facebook\" is not a network"},
        {"network,format,ecpm\nfb,popup,1\n", ":2: \"popup\" is not an ad format"},
        {"network,format,ecpm\n# a comment\nfb,interstitial,-1\n", ":3: ecpm \"-1\""},
        {"network,format,ecpm,fill\nfb,interstitial,1,1.5\n", "fill \"1.5\""},
        {"network,format,ecpm,hour\nfb,interstitial,1,24\n", "hour \"24\""},
        {"network,format,ecpm\nfb,interstitial,1,2\n", "more cells"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(qel::Files::writeText(dir / "m.csv", c.text));
        try {
            RevenueModel::read(dir / "m.csv");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

class Compare : public ::testing::Test {
protected:
    void SetUp() override {
        std::string text = qel::Files::readText(kSource + "server/GlobalDetails.xml").value();
        text.replace(text.find("GpAdOrder=\"fb,admob,"), 20, "GpAdOrder=\"admob,fb,");
        ASSERT_TRUE(qel::Files::writeText(dir_ / "GlobalB.xml", text));
    }
    int ads(std::vector<std::string> args) { return adstool::runAdsTool(args); }
    json summary(const std::string& out) const { return json::parse(qel::Files::readText(dir_ / (out + "/summary.json")).value()); }
    std::vector<std::string> compare(const std::string& b, const std::string& out, std::vector<std::string> more = {}) const {
        std::vector<std::string> args = {"compare", "--a", "global=" + kSource + "server/GlobalDetails.xml", "--b", "global=" + b,
                                         "--scenario", kSource + "scenarios/ads_fill_study.json", "--runs", "12", "--revenue",
                                         kSource + "scenarios/revenue_model.csv", "--out", dir_ / out};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    qeltest::ScratchDir dir_{"qel-compare"};
};

// The shipped global document against one whose gameplay order puts AdMob first (AdMob always
// filling): AdMob serves more of the gameplay requests in B with an interval above 0, fb fewer with one
// below; revenue has its line. The same documents on both sides run the same runs: every difference is 0.
TEST_F(Compare, AChangedOrderShowsItsDifferenceAndTheSameDocumentsShowNone) {
    ASSERT_EQ(ads(compare(dir_ / "GlobalB.xml", "ab", {"--sweep", "admob.interstitial.fill=1"})), 0);
    const json s = summary("ab");
    ASSERT_EQ(s["points"].size(), 1u);
    const json& f = s["points"][0]["figures"];
    EXPECT_GT(f["placements/gameplay/network/admob"]["ci95_low"].get<double>(), 0) << f["placements/gameplay/network/admob"].dump();
    EXPECT_LT(f["placements/gameplay/network/fb"]["ci95_high"].get<double>(), 0);
    EXPECT_TRUE(f.contains("revenue/total"));
    EXPECT_NE(s["a"]["documents"][2]["sha256"], s["b"]["documents"][2]["sha256"]);
    const std::string page = qel::Files::readText(dir_ / "ab/report.html").value();
    EXPECT_NE(page.find("not a forecast of real traffic"), std::string::npos);
    EXPECT_NE(page.find("order: admob, fb,"), std::string::npos);

    ASSERT_EQ(ads(compare(kSource + "server/GlobalDetails.xml", "aa")), 0);
    const json same = summary("aa");
    for (const auto& [name, figure] : same["points"][0]["figures"].items()) {
        EXPECT_EQ(figure["difference_sum"], 0) << name;
        EXPECT_EQ(figure["difference_squares_sum"], "0") << name;
    }
}

// A sweep is one comparison per point of its grid, on the same seeds.
TEST_F(Compare, ASweepComparesAtEveryPointOfItsGrid) {
    ASSERT_EQ(ads(compare(dir_ / "GlobalB.xml", "sweep", {"--runs", "4", "--sweep", "interstitial.fill=0,1"})), 2) << "--runs twice";
    std::vector<std::string> args = compare(dir_ / "GlobalB.xml", "sweep", {"--sweep", "interstitial.fill=0,1"});
    ASSERT_EQ(ads(args), 0);
    const json s = summary("sweep");
    ASSERT_EQ(s["points"].size(), 2u);
    EXPECT_EQ(s["points"][0]["label"], "interstitial.fill=0");
    // No interstitial fills: no network serves the gameplay placement; every one fills: the first of the order does.
    EXPECT_FALSE(s["points"][0]["figures"].contains("placements/gameplay/network/fb"));
    EXPECT_EQ(s["points"][1]["figures"]["placements/gameplay/network/fb"]["a_per_run"], 3.0);
    EXPECT_EQ(s["points"][1]["figures"]["placements/gameplay/network/admob"]["b_per_run"], 3.0);
    for (const char* bad : {"fill", "fill=2", "fb.fb.fill=1", "popup.fill=1", "fill=0.5,x", "colour=1"})
        EXPECT_EQ(ads(compare(dir_ / "GlobalB.xml", "bad", {"--sweep", bad})), 2) << bad;
}

// Workers forked for a comparison, and its shards merged, give the summary one process gives.
TEST_F(Compare, WorkersAndShardsAddUpToTheWholeComparison) {
    ASSERT_EQ(ads(compare(dir_ / "GlobalB.xml", "one", {"--seconds", "60"})), 0);
    ASSERT_EQ(ads(compare(dir_ / "GlobalB.xml", "three", {"--seconds", "60", "--jobs", "3"})), 0);
    EXPECT_TRUE(qel::Files::readText(dir_ / "one/summary.json").value() == qel::Files::readText(dir_ / "three/summary.json").value());
    for (const char* shard : {"1/2", "2/2"})
        ASSERT_EQ(ads(compare(dir_ / "GlobalB.xml", std::string("s") + shard[0], {"--seconds", "60", "--shard", shard})), 0);
    ASSERT_EQ(ads({"merge", dir_ / "s1", dir_ / "s2", "--out", dir_ / "merged"}), 0);
    EXPECT_EQ(summary("merged")["points"], summary("one")["points"]);
    // A study's summary is no shard of a comparison.
    ASSERT_EQ(ads({"simulate", "--runs", "1", "--seconds", "1", "--out", dir_ / "study"}), 0);
    EXPECT_EQ(ads({"merge", dir_ / "s1", dir_ / "study", "--out", dir_ / "mixed"}), 1);
}

}  // namespace
