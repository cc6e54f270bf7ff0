// Whole headless runs of qel-game: the built-in launch, a scenario file, a bad one, the data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/GameOptions.h"
#include "app/HeadlessHost.h"
#include "platform/files/Files.h"
#include "platform/image/Texture.h"
#include "platform/net/Reachability.h"
#include "platform/settings/Settings.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("qel-headless-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        qel::Reachability::clearOverride();
        qel::Settings::setStore(nullptr);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Runs qel-game with these arguments; keeps what it wrote to the error stream.
    int run(std::vector<std::string> args) {
        auto parsed = app::parseGameOptions(args);
        EXPECT_TRUE(parsed.options) << parsed.message;
        if (!parsed.options) return -1;
        std::ostringstream captured;
        std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
        const int status = app::runHeadless(*parsed.options);
        std::cerr.rdbuf(old);
        errors_ = captured.str();
        return status;
    }

    std::vector<nlohmann::json> timeline() const {
        std::vector<nlohmann::json> rows;
        std::ifstream in(dir_ / "timeline.jsonl");
        for (std::string line; std::getline(in, line);) rows.push_back(nlohmann::json::parse(line));
        return rows;
    }
    static bool has(const std::vector<nlohmann::json>& rows, const nlohmann::json& pattern) {
        for (const auto& r : rows) {
            bool all = true;
            for (const auto& [k, v] : pattern.items()) all = all && r.contains(k) && r[k] == v;
            if (all) return true;
        }
        return false;
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }

    // Runs a scenario of the repository; its timeline rows.
    std::vector<nlohmann::json> runRepositoryScenario(const char* name) {
        const std::string file = std::string(QEL_SOURCE_DIR) + "/assets/scenarios/" + name;
        EXPECT_EQ(run({"--headless", "--scenario", file, "--timeline", path("timeline.jsonl"), "--data-dir", path("data")}), 0)
            << errors_;
        return timeline();
    }
    // Real time of the first row matching the pattern.
    static std::optional<double> at(const std::vector<nlohmann::json>& rows, const nlohmann::json& pattern) {
        for (const auto& r : rows) {
            bool all = true;
            for (const auto& [k, v] : pattern.items()) all = all && r.contains(k) && r[k] == v;
            if (all) return r["rt"].get<double>();
        }
        return std::nullopt;
    }

    fs::path dir_;
    std::string errors_;
};

TEST_F(HeadlessRun, WithoutAScenarioTheTimelineShowsTheWholeLaunch) {
    // The splash native ad holds the hand-over 16 s longer (8 s when it loads, 8 s when it counts as shown).
    ASSERT_EQ(run({"--headless", "--seconds", "45", "--timeline", path("timeline.jsonl")}), 0) << errors_;
    const auto rows = timeline();
    EXPECT_TRUE(has(rows, {{"kind", "scene"}, {"op", "load"}, {"index", 1}}));
    EXPECT_TRUE(has(rows, {{"kind", "log"}, {"text", "localadscomplete"}}));
    EXPECT_TRUE(has(rows, {{"kind", "log"}, {"text", "Acount type complete"}}));
    EXPECT_TRUE(has(rows, {{"kind", "log"}, {"text", "Globalxml type complete"}}));
    EXPECT_TRUE(has(rows, {{"kind", "log"}, {"text", "G"}}));
    EXPECT_TRUE(has(rows, {{"kind", "http"}, {"op", "done"}, {"url", "https://cdn.qelgames.example/icons/com.qelgames.tank.png"}, {"error", ""}}));
    EXPECT_TRUE(has(rows, {{"kind", "ad"}, {"network", "startapp"}, {"format", "splash"}, {"op", "show"}}));
    EXPECT_TRUE(has(rows, {{"kind", "analytics"}, {"service", "flurry"}, {"name", "Consent Check"}}));
    // The splash's native panel: the first id of its chain fills.
    for (const char* op : {"load", "loaded"})
        EXPECT_TRUE(has(rows, {{"kind", "ad"}, {"network", "fb"}, {"format", "native"}, {"op", op},
                               {"unit", "100000000000001_200000000000001"}}))
            << op;
    EXPECT_TRUE(has(rows, {{"kind", "scene"}, {"op", "load"}, {"index", 4}, {"name", "Main_Scene"}}));
    // The full-screen picture the global document names is cached for the in-house ads.
    EXPECT_TRUE(has(rows, {{"kind", "http"}, {"op", "done"}, {"url", "https://cdn.qelgames.example/full/com.qelgames.racing.jpg"}, {"error", ""}}));
    // Nothing of the run asked the real network.
    for (const auto& r : rows)
        if (r["kind"] == "http" && r["op"] == "done") {
            EXPECT_EQ(r["error"], "") << r.dump();
        }
}

// The repository's pause scenario: the pause panel's native ad is asked for 2 s of real time after the
// pause while the game clock stands, the first try of its unit fails and the second fills, and the
// panel's buttons are blocked with the request and free 7 s later.
TEST_F(HeadlessRun, ThePauseScenarioShowsThePausePanelsNativeAdAndItsButtonBlock) {
    const std::string scenario = std::string(QEL_SOURCE_DIR) + "/assets/scenarios/pause_native_panel.json";
    ASSERT_EQ(run({"--headless", "--scenario", scenario, "--timeline", path("timeline.jsonl")}), 0) << errors_;
    const auto rows = timeline();
    auto first = [&rows](const nlohmann::json& pattern) -> const nlohmann::json* {
        for (const auto& r : rows) {
            bool all = true;
            for (const auto& [k, v] : pattern.items()) all = all && r.contains(k) && r[k] == v;
            if (all) return &r;
        }
        return nullptr;
    };
    const auto* pause = first({{"kind", "ui"}, {"op", "tap"}, {"name", "PauseBtn"}});
    const auto* request = first({{"kind", "ad"}, {"network", "fb"}, {"format", "native"}, {"op", "load"},
                                 {"unit", "100000000000001_200000000000008"}});
    const auto* blocked = first({{"kind", "ui"}, {"op", "interactable"}, {"name", "ResumeBtn"}, {"value", false}});
    const auto* freed = first({{"kind", "ui"}, {"op", "interactable"}, {"name", "ResumeBtn"}, {"value", true}});
    ASSERT_TRUE(pause && request && blocked && freed);
    EXPECT_NEAR((*request)["rt"].get<double>() - (*pause)["rt"].get<double>(), 2.0, 0.02);
    EXPECT_EQ((*request)["t"], (*pause)["t"]) << "the game clock stands still while paused";
    EXPECT_EQ((*blocked)["frame"], (*request)["frame"]);
    EXPECT_NEAR((*freed)["rt"].get<double>() - (*blocked)["rt"].get<double>(), 7.0, 0.02);
    EXPECT_TRUE(first({{"kind", "ad"}, {"format", "native"}, {"op", "failed"}, {"unit", "100000000000001_200000000000008"}}));
    EXPECT_TRUE(first({{"kind", "ad"}, {"format", "native"}, {"op", "loaded"}, {"unit", "100000000000001_200000000000008"}}));
    EXPECT_TRUE(first({{"kind", "panel"}, {"name", "FBNativePause"}, {"op", "hide"}})) << "Resume closes it";
}

// The repository's scenarios of the menu prompts and of a level played on the touch controls alone.
TEST_F(HeadlessRun, RepositoryScenariosOfThePromptsTheVideoAndATouchWonLevel) {
    auto runScenario = [&](const char* name) {
        EXPECT_EQ(run({"--headless", "--scenario", std::string(QEL_SOURCE_DIR) + "/assets/scenarios/" + name, "--timeline",
                       path("timeline.jsonl")}),
                  0)
            << name << ": " << errors_;
        return timeline();
    };
    // (kind, key field) pairs in timeline order, filtered to what the scenario is about.
    auto sequence = [](const std::vector<nlohmann::json>& rows, const std::function<std::string(const nlohmann::json&)>& pick) {
        std::vector<std::string> out;
        for (const auto& r : rows)
            if (std::string p = pick(r); !p.empty()) out.push_back(p);
        return out;
    };
    auto prompts = [](const nlohmann::json& r) -> std::string {
        if (r["kind"] == "scene" && r["op"] == "load" && r["name"] == "Main_Scene") return "menu";
        // The menu's privacy picture and the native ad panels come and go on their own.
        if (r["kind"] == "panel" && r["name"] != "PrivacyPanel") return r["name"].get<std::string>() + "=" + r["op"].get<std::string>();
        if (r["kind"] == "settings" && r["key"] != "CurrentLevel" && r["key"] != "LevelOpen" && r["key"] != "ConsentAd" &&
            r["key"] != "GameId" && r["key"] != "StartAppID" && r["key"] != "DailyRewardLastDay")
            return r["key"].get<std::string>() + "=" + r["value"].dump();
        return "";
    };

    EXPECT_EQ(sequence(runScenario("menu_prompts_three_visits.json"), prompts),
              (std::vector<std::string>{"menu", "WellcomeReward=1", "WelcomePanel=show", "WelcomePanel=hide", "menu",
                                        "RatePanal=1", "RatePanel=show", "RatePanel=hide", "menu", "DailyRewardBtn=show",
                                        "DailyRewardPanel=show", "DailyRewardStreak=1", "DailyBonus=50",
                                        "DailyRewardPanel=hide"}));

    const auto video = runScenario("menu_watch_video.json");
    EXPECT_EQ(sequence(video, [](const nlohmann::json& r) -> std::string {
                  if (r["kind"] == "ad" && r["format"] == "rewarded" && (r["op"] == "show" || r["op"] == "reward"))
                      return r["network"].get<std::string>() + "/" + r["op"].get<std::string>();
                  if (r["kind"] == "settings" && r["key"] == "TotalEarning") return "TotalEarning=" + r["value"].dump();
                  return "";
              }),
              (std::vector<std::string>{"admob/show", "admob/reward", "TotalEarning=100"}));

    const auto level = runScenario("level_won_by_touch.json");
    EXPECT_EQ(sequence(level, [](const nlohmann::json& r) -> std::string {
                  if (r["kind"] == "log" && r["text"].get<std::string>().rfind("scenario:", 0) == 0) return r["text"];
                  if (r["kind"] == "panel" && r["op"] == "show" && r["name"] != "PrivacyPanel" &&
                      r["name"].get<std::string>().rfind("FBNative", 0) != 0)
                      return r["name"];
                  if (r["kind"] == "analytics" && r["service"] == "flurry" && r["name"].get<std::string>().rfind("Level-", 0) == 0)
                      return r["name"];
                  return "";
              }),
              (std::vector<std::string>{"DailyRewardBtn", "DailyRewardPanel", "Loading", "RateusPanel", "Level-0-Sucess",
                                        "SuccessPanel"}));
}

TEST_F(HeadlessRun, AScenarioSetsTheDeviceAndItsSettingsLiveInTheDataFolder) {
    std::ofstream(dir_ / "offline.json") << R"({"seconds": 6, "reachable": false, "settings": {"ConsentAd": 1}})";
    const std::string data = path("data");
    ASSERT_EQ(run({"--headless", "--scenario", path("offline.json"), "--timeline", path("timeline.jsonl"), "--data-dir", data}), 0)
        << errors_;
    const auto rows = timeline();
    EXPECT_TRUE(has(rows, {{"kind", "log"}, {"text", "QEL SDK::Internet not Available. Dont Expect any ads."}}));
    EXPECT_TRUE(has(rows, {{"kind", "log"}, {"text", "L"}}));
    EXPECT_TRUE(has(rows, {{"kind", "scene"}, {"op", "load"}, {"index", 4}}));

    auto store = qel::SqliteSettingsStore::open(data + "/settings.db");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("ConsentAd"), 1);
    EXPECT_EQ(store->getString("GameId"), QEL_GAME_ID);
}

TEST_F(HeadlessRun, StartUpSweepsTemporaryFilesAKilledRunLeftInTheDataFolder) {
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    const fs::path leftover = data / ("com.qelgames.tank.png.tmp." + std::to_string(gone) + ".0");
    std::ofstream(leftover) << "half an icon";
    std::ofstream(data / "notes.txt") << "not ours to remove";

    ASSERT_EQ(run({"--headless", "--seconds", "1", "--timeline", path("timeline.jsonl"), "--data-dir", data.string()}), 0)
        << errors_;
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(data / "notes.txt"));
    EXPECT_TRUE(has(timeline(), {{"kind", "log"}, {"text", "temporary files of interrupted writes removed: 1"}}));
}

// Frame of the first event matching the pattern, -1 when none.
long long firstFrame(const std::vector<nlohmann::json>& rows, const nlohmann::json& pattern) {
    for (const auto& r : rows) {
        bool all = true;
        for (const auto& [k, v] : pattern.items()) all = all && r.contains(k) && r[k] == v;
        if (all) return r["frame"].get<long long>();
    }
    return -1;
}

TEST_F(HeadlessRun, ConsentIsAskedOnAFreshDataFolderKeptForLaterRunsAndAskedAgainAfterAWithdrawal) {
    const std::string data = path("data");
    const std::string scenarios = std::string(QEL_SOURCE_DIR) + "/assets/scenarios/";
    const nlohmann::json splash = {{"kind", "scene"}, {"op", "load"}, {"index", 1}};
    const nlohmann::json dialog = {{"kind", "panel"}, {"name", "ConsentUntick"}, {"op", "show"}};

    // First launch: the dialog stays until the scenario ticks and confirms, then the splash leads on.
    ASSERT_EQ(run({"--headless", "--scenario", scenarios + "first_launch_consent.json", "--timeline",
                   path("timeline.jsonl"), "--data-dir", data}),
              0)
        << errors_;
    auto rows = timeline();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0]["kind"], "scene");
    EXPECT_EQ(rows[0]["index"], 0);
    EXPECT_GE(firstFrame(rows, dialog), 0);
    const long long ok = firstFrame(rows, {{"kind", "ui"}, {"name", "ConsentOkBtn"}});
    ASSERT_GE(ok, 0);
    EXPECT_EQ(firstFrame(rows, splash), ok);
    EXPECT_EQ(firstFrame(rows, {{"kind", "settings"}, {"key", "ConsentAd"}, {"value", 1}}), ok);
    EXPECT_GE(firstFrame(rows, {{"kind", "scene"}, {"op", "load"}, {"index", 4}}), 0);

    // A later launch passes straight on (the built-in launch's consent taps find no dialog).
    ASSERT_EQ(run({"--headless", "--seconds", "3", "--timeline", path("timeline.jsonl"), "--data-dir", data}), 0) << errors_;
    rows = timeline();
    EXPECT_EQ(firstFrame(rows, splash), 1) << "at the end of the first frame";
    EXPECT_EQ(firstFrame(rows, dialog), -1);

    // Withdrawn in the menu: the menu stays, and the next launch asks again.
    ASSERT_EQ(run({"--headless", "--scenario", scenarios + "withdraw_consent.json", "--timeline", path("timeline.jsonl"),
                   "--data-dir", data}),
              0)
        << errors_;
    rows = timeline();
    const long long withdraw = firstFrame(rows, {{"kind", "ui"}, {"name", "WithdrawBtn"}});
    ASSERT_GE(withdraw, 0);
    EXPECT_EQ(firstFrame(rows, {{"kind", "settings"}, {"key", "ConsentAd"}, {"value", 0}}), withdraw);
    for (const auto& r : rows) {
        if (r["kind"] == "scene") {
            EXPECT_LT(r["frame"].get<long long>(), withdraw) << r.dump();
        }
    }

    std::ofstream(dir_ / "idle.json") << R"({"seconds": 4})";
    ASSERT_EQ(run({"--headless", "--scenario", path("idle.json"), "--timeline", path("timeline.jsonl"), "--data-dir", data}), 0)
        << errors_;
    rows = timeline();
    EXPECT_GE(firstFrame(rows, dialog), 0);
    EXPECT_EQ(firstFrame(rows, splash), -1);
}

// The summary starts with what a person asks first: how the levels ended, which panels showed, what each
// placement asked for and got, and which actions could not be carried out.
TEST_F(HeadlessRun, TheSummarySaysLevelsPanelsAdsPerPlacementAndFailedActionsFirst) {
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    const int status = run({"--headless", "--summary", "--scenario",
                            std::string(QEL_SOURCE_DIR) + "/assets/scenarios/level_win_then_timeout.json"});
    std::cout.rdbuf(old);
    ASSERT_EQ(status, 0) << errors_;
    const std::string summary = out.str();
    EXPECT_EQ(summary.rfind("Levels: level 1 won, level 2 lost\n", 0), 0u) << summary;
    EXPECT_NE(summary.find("Panels shown: "), std::string::npos);
    EXPECT_NE(summary.find("SuccessPanel"), std::string::npos);
    EXPECT_NE(summary.find("  gameplay: 3 requested, 3 served, fb x3\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Actions not carried out: 0\n"), std::string::npos);
    EXPECT_LT(summary.find("Actions not carried out"), summary.find("Timeline: "));
}

TEST_F(HeadlessRun, ABadScenarioExitsWithTwoNamingTheField) {
    std::ofstream(dir_ / "bad.json") << R"({"seconds": 5, "http": [{"url": "u", "latency": "slow"}]})";
    EXPECT_EQ(run({"--headless", "--scenario", path("bad.json")}), 2);
    EXPECT_NE(errors_.find("http[0].latency"), std::string::npos) << errors_;
    EXPECT_EQ(run({"--headless", "--scenario", path("absent.json")}), 2);
    EXPECT_NE(errors_.find("absent.json"), std::string::npos) << errors_;
}

// The launch with the home image on and a picture cached: index 3 over the splash at 80 % with the
// clock stopped; its close (a tap on its button) hands over to StartApp's splash step 1.5 s later.
TEST_F(HeadlessRun, HomeImageScenarioOpensTheImageAt80PercentAndItsCloseLeadsToStartApp) {
    const auto rows = runRepositoryScenario("home_image.json");
    const auto opened = at(rows, {{"kind", "scene"}, {"op", "load_additive"}, {"index", 3}});
    ASSERT_TRUE(opened);
    EXPECT_TRUE(has(rows, {{"kind", "panel"}, {"name", "FullInsterPanel"}, {"op", "show"}, {"image", "com.qelgames.racing"}, {"scale", 0.8}}));
    EXPECT_EQ(at(rows, {{"kind", "timescale"}, {"value", 0.0}}), opened);
    const auto closed = at(rows, {{"kind", "ui"}, {"name", "FullInsterCloseBtn"}});
    ASSERT_TRUE(closed);
    EXPECT_EQ(at(rows, {{"kind", "scene"}, {"op", "unload"}, {"index", 3}}), closed);
    const auto startApp = at(rows, {{"kind", "ad"}, {"network", "startapp"}, {"format", "splash"}, {"op", "show"}});
    ASSERT_TRUE(startApp);
    EXPECT_NEAR(*startApp - *closed, 1.5, 0.05);
    EXPECT_TRUE(has(rows, {{"kind", "scene"}, {"op", "load"}, {"index", 4}}));
    EXPECT_FALSE(has(rows, {{"kind", "http"}, {"url", "https://cdn.qelgames.example/full/com.qelgames.racing.jpg"}}))
        << "the picture came from the cache";
}

// The new-game popup answered positively: the promoted app's store page, then one second later the
// StartApp step (no picture cached).
TEST_F(HeadlessRun, NewGamePopupScenarioOpensTheStorePageAndGoesOnOneSecondLater) {
    const auto rows = runRepositoryScenario("new_game_popup.json");
    ASSERT_TRUE(has(rows, {{"kind", "dialog"}, {"title", "New Game Available"}, {"answer", "0"}}));
    const auto page = at(rows, {{"kind", "uri"}, {"uri", "https://play.google.com/store/apps/details?id=com.qelgames.bottle"}});
    ASSERT_TRUE(page);
    const auto next = at(rows, {{"kind", "log"}, {"text", "ShowStartApp FuctionCalled*****************"}});
    ASSERT_TRUE(next);
    EXPECT_NEAR(*next - *page, 1.0, 0.05);
    EXPECT_TRUE(has(rows, {{"kind", "ad"}, {"network", "startapp"}, {"format", "splash"}, {"op", "show"}}));
    EXPECT_TRUE(has(rows, {{"kind", "scene"}, {"op", "load"}, {"index", 4}}));
}

// An interstitial request that no network can serve reaches the fallback's image stage, which opens
// index 3 over the level selection; its close asks the screen's banner again.
TEST_F(HeadlessRun, InterstitialFallbackScenarioOpensTheImageScene) {
    const auto rows = runRepositoryScenario("interstitial_fallback_image.json");
    const auto opened = at(rows, {{"kind", "scene"}, {"op", "load_additive"}, {"index", 3}});
    ASSERT_TRUE(opened);
    EXPECT_EQ(at(rows, {{"kind", "analytics"}, {"service", "flurry"}, {"name", "ADShow fullscreen"}}), opened);
    EXPECT_GT(*opened, *at(rows, {{"kind", "scene"}, {"op", "load"}, {"name", "LevelSelection"}}));
    EXPECT_TRUE(has(rows, {{"kind", "panel"}, {"name", "FullInsterPanel"}, {"op", "show"}, {"scale", 1.0}}));
    EXPECT_TRUE(has(rows, {{"kind", "scene"}, {"op", "unload"}, {"index", 3}}));
}

// The configured GIFs: a first run stores their composited frames and metadata; a second run of the same
// data folder, with the GIF host unreachable, shows them from storage, and the interstitial fallback's
// GIF stage opens the GIF scene, whose close button unloads it.
TEST_F(HeadlessRun, TheLaunchStoresTheConfiguredGifsAndALaterRunShowsThemFromStorage) {
    const std::string data = path("data");
    ASSERT_EQ(run({"--headless", "--seconds", "30", "--timeline", path("timeline.jsonl"), "--data-dir", data}), 0) << errors_;
    struct Gif {
        const char* package;
        const char* reference;
        int frames;
        const char* metadata;
    };
    const Gif gifs[] = {
        {"com.qelgames.archery", "test-animation", 10, "com.qelgames.archery\n0\n10\n17\n17\n0.1\n0.1\n0.1\n0.1\n0.1\n0.1\n0.1\n0.1\n0.1\n0.1"},
        {"com.qelgames.zombie", "traffic_light", 4, "com.qelgames.zombie\n0\n4\n60\n105\n3\n1\n3\n1"},
    };
    for (const Gif& g : gifs) {
        SCOPED_TRACE(g.package);
        EXPECT_EQ(qel::Files::readText(data + "/" + g.package + "_gif_.txt"), g.metadata);
        for (int i = 0; i < g.frames; ++i) {
            qel::Texture stored, want;
            const auto bytes = qel::Files::readBytes(data + "/" + g.package + "_gif_" + std::to_string(i) + ".png");
            const auto ref = qel::Files::readBytes(std::string(QEL_TESTDATA_DIR) + "/gif/" + g.reference + "/frame_" +
                                                   std::to_string(i) + ".png");
            ASSERT_TRUE(bytes && ref && stored.loadImage(*bytes) && want.loadImage(*ref)) << i;
            // Pixel for pixel; the colour of a fully transparent pixel is never seen.
            ASSERT_EQ(stored.width(), want.width());
            ASSERT_EQ(stored.height(), want.height());
            int differing = 0;
            for (int y = 0; y < want.height(); ++y)
                for (int x = 0; x < want.width(); ++x) {
                    const auto a = stored.getPixel(x, y), b = want.getPixel(x, y);
                    differing += !(a == b || (a.a == 0 && b.a == 0));
                }
            EXPECT_EQ(differing, 0) << "frame " << i;
        }
    }

    // The interstitial scenario without its GIF routes: the GIF host does not answer.
    std::ifstream in(std::string(QEL_SOURCE_DIR) + "/assets/scenarios/gif_interstitial.json");
    nlohmann::json scenario = nlohmann::json::parse(in);
    nlohmann::json routes = nlohmann::json::array();
    for (auto r : scenario["http"]) {
        if (r["url"].get<std::string>().ends_with(".gif")) continue;
        if (r.contains("file"))
            r["file"] = std::string(QEL_SOURCE_DIR) + "/assets/scenarios/" + r["file"].get<std::string>();
        routes.push_back(r);
    }
    scenario["http"] = routes;
    std::ofstream(dir_ / "no_gif_host.json") << scenario.dump();
    ASSERT_EQ(run({"--headless", "--scenario", path("no_gif_host.json"), "--timeline", path("timeline.jsonl"), "--data-dir", data}), 0)
        << errors_;
    const auto rows = timeline();
    for (const auto& r : rows)
        if (r["kind"] == "http") {
            EXPECT_FALSE(r["url"].get<std::string>().ends_with(".gif")) << r.dump();
        }
    EXPECT_TRUE(has(rows, {{"kind", "log"}, {"text", "Gif loaded from storage: com.qelgames.archery"}}));
    EXPECT_TRUE(has(rows, {{"kind", "log"}, {"text", "Gif loaded from storage: com.qelgames.zombie"}}));
    EXPECT_FALSE(has(rows, {{"kind", "log"}, {"text", "get call from outer space"}}));
    EXPECT_TRUE(has(rows, {{"kind", "analytics"}, {"service", "flurry"}, {"name", "ADShow Gif"}}));
    EXPECT_TRUE(has(rows, {{"kind", "scene"}, {"op", "load_additive"}, {"index", 2}, {"name", "GifInterstitial"}}));
    EXPECT_TRUE(has(rows, {{"kind", "ui"}, {"op", "tap"}, {"name", "GifCloseBtn"}}));
    EXPECT_TRUE(has(rows, {{"kind", "scene"}, {"op", "unload"}, {"index", 2}}));
    int shown = 0;
    for (const auto& r : rows) shown += r["kind"] == "log" && r["text"].get<std::string>().starts_with("Gif shown: com.qelgames.");
    EXPECT_GE(shown, 2);  // the menu's slot and the GIF scene's
}

}  // namespace
