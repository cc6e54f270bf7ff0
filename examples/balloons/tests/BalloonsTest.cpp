// Balloon Pop's headless runs, each a scenario played through the game's own program entry
// (qel::host::run) and read back from its timeline: a first launch through consent and the splash to a
// round that ends with an interstitial, a rewarded video buying a life, and the in-house fallback when no
// network fills.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Balloons.h"

namespace {

using Json = nlohmann::json;

// The outcome of one headless run: the exit status and the timeline's events in file order. The
// queries filter those events without changing them.
struct Session {
    int status = -1;
    std::vector<Json> events;

    // Events of `kind` whose fields hold the given values.
    std::vector<Json> all(const std::string& kind, const std::map<std::string, Json>& fields = {}) const {
        std::vector<Json> out;
        for (const Json& e : events) {
            if (e.value("kind", "") != kind) continue;
            bool match = true;
            // A missing field counts as a mismatch. contains() has to come before e[key], because
            // indexing a const JSON object with an absent key is undefined.
            for (const auto& [key, value] : fields) match = match && e.contains(key) && e[key] == value;
            if (match) out.push_back(e);
        }
        return out;
    }
    // Game time of the first such event, or -1.
    double first(const std::string& kind, const std::map<std::string, Json>& fields = {}) const {
        // Since a missing event gives -1, a test that orders two times must also make sure that
        // the earlier one exists; otherwise -1 would pass as "before".
        const auto found = all(kind, fields);
        return found.empty() ? -1 : found.front().value("t", -1.0);
    }
    // Each scene event as its operation and name, such as "load Menu", in the order recorded.
    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        for (const Json& e : all("scene")) out.push_back(e.value("op", "") + " " + e.value("name", ""));
        return out;
    }
};

// Only builds a path. The process id keeps test processes that run at the same time from sharing
// files.
std::filesystem::path scratch(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("balloons-" + std::to_string(::getpid()) + "-" + name);
}

// Runs the game in this process with the given scenario, then reads its timeline back and deletes
// it. The timeline takes the scenario's stem as its name.
Session play(const std::filesystem::path& scenario) {
    balloons::setIdentity();
    const std::filesystem::path timeline = scratch(scenario.stem().string() + ".jsonl");
    std::vector<std::string> args = {"balloons",   "--headless",      "--log-level", "off",
                                     "--scenario", scenario.string(), "--timeline",  timeline.string()};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must be complete before this loop and must
    // outlive the run.
    for (std::string& a : args) argv.push_back(a.data());
    // Ends the array with a null pointer as main's argv does; argc, taken from args, leaves it
    // out.
    argv.push_back(nullptr);
    Session run;
    run.status = qel::host::run(balloons::game(), static_cast<int>(args.size()), argv.data());
    std::ifstream in(timeline);
    // One JSON value per line. A malformed line throws, which fails the test instead of being
    // skipped.
    for (std::string line; std::getline(in, line);) run.events.push_back(Json::parse(line));
    std::filesystem::remove(timeline);
    return run;
}

std::filesystem::path scenario(const std::string& name) {
    return std::filesystem::path(BALLOONS_SCENARIO_DIR) / name;
}

TEST(Balloons, AFirstLaunchGoesThroughConsentAndTheSplashToARoundThatEndsWithAnInterstitial) {
    const Session run = play(scenario("first_round_interstitial.json"));
    EXPECT_EQ(run.status, 0) << "every scenario action was carried out";
    EXPECT_EQ(run.scenes(), (std::vector<std::string>{"load Consent", "load Splash", "load Menu",
                                                      "load Round", "load Menu"}));
    EXPECT_EQ(run.all("settings", {{"key", "ConsentAd"}, {"value", 1}}).size(), 1u);
    // The splash read the game's own documents: its prefix, its account document's location.
    EXPECT_FALSE(run.all("settings", {{"key", "GameId"}, {"value", "BLN1"}}).empty());
    EXPECT_FALSE(run.all("http", {{"url", "https://ads.qelgames.example/account/BLN1/AccountDetails.txt"},
                                  {"op", "done"}})
                     .empty());

    const double menu = run.first("scene", {{"name", "Menu"}});
    const double banner = run.first("ad", {{"format", "banner"}, {"op", "show"}});
    EXPECT_GE(banner, menu) << "the menu shows its banner";
    const double over = run.first("log", {{"text", "round over: score 3"}});
    // Stops here if the round never ended, since the -1 for a missing event would make the
    // difference below meaningless.
    ASSERT_GT(over, menu);
    const double interstitial = run.first("ad", {{"format", "interstitial"}, {"op", "show"}});
    EXPECT_NEAR(interstitial - over, 1.0, 0.1) << "the round's interstitial, after the configured delay";
    // One write for the whole round: the best score is stored when the round ends, not at each
    // pop.
    EXPECT_EQ(run.all("settings", {{"key", "BestScore"}, {"value", 3}}).size(), 1u);
}

TEST(Balloons, ARewardedVideoWatchedToItsEndBuysOneMoreLifeAndASkippedOneNothing) {
    const struct {
        const char* outcome;
        std::size_t extraLives;
    } cases[] = {{"complete", 1}, {"skip", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        Json s = Json::parse(std::ifstream(scenario("extra_life.json")));
        // Both cases play the same scenario file and differ in this one field, the outcome of the
        // rewarded ad.
        s["ads"]["admob"]["rewarded"]["rewarded"] = c.outcome;
        const std::filesystem::path file = scratch(std::string("extra_life_") + c.outcome + ".json");
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before play() opens it.
        std::ofstream(file) << s.dump();
        const Session run = play(file);
        std::filesystem::remove(file);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.all("ad", {{"format", "rewarded"}, {"op", "show"}}).size(), 1u);
        EXPECT_EQ(run.all("log", {{"text", "extra life"}}).size(), c.extraLives);
        // A completed video gives two openings of the panel, one for each end of the round; a
        // skipped one leaves the single first opening. The interstitials below follow the same
        // count.
        EXPECT_EQ(run.all("panel", {{"name", "RoundOver"}, {"op", "show"}}).size(), 1 + c.extraLives)
            << "with a life bought the round goes on, and ends once more";
        EXPECT_EQ(run.all("ad", {{"format", "interstitial"}, {"op", "show"}}).size(), 1 + c.extraLives);
    }
}

TEST(Balloons, WhenNoNetworkFillsTheRoundsInterstitialTheInHouseGifOpensOverTheRoundAndItsCloseEndsIt) {
    const Session run = play(scenario("no_fill_fallback.json"));
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.all("ad", {{"format", "interstitial"}, {"op", "show"}}).empty());
    const double over = run.first("log", {{"text", "round over: score 0"}});
    const double gif = run.first("scene", {{"op", "load_additive"}, {"name", "GifInterstitial"}});
    // Rules out the -1 of a missing event, which would let the comparison with the GIF's time pass
    // for nothing.
    ASSERT_GT(over, 0);
    EXPECT_GT(gif, over) << "the promotion of the maker's other game, cached during the splash";
    EXPECT_GT(run.first("scene", {{"op", "unload"}, {"name", "GifInterstitial"}}), gif);
    // Counts Round's scene events whatever their operation, so a reload or an unload of the round
    // would show up here too.
    EXPECT_EQ(run.all("scene", {{"name", "Round"}}).size(), 1u) << "the round stays under it";
}

}  // namespace
