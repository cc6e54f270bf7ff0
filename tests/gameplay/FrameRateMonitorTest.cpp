// The frame-rate monitor: bands, rounding of the window's average, the event cadence on game time, one
// monitor per process; and the corner readout.

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <vector>

#include "gameplay/FPSReader.h"
#include "gameplay/fpsDisplay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Timeline.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Screen.h"
#include "scenes/BuildList.h"
#include "tests/support/EngineHarness.h"

namespace {

// (game time, name) of the band events sent to Flurry.
std::vector<std::pair<double, std::string>> bandEvents() {
    std::vector<std::pair<double, std::string>> out;
    for (const auto& e : qel::Timeline::global().events()) {
        // The prefix test keeps other Flurry events out, so a test can count the monitor's events
        // even when a whole scene runs around it.
        if (e.kind == "analytics" && e.str("service") == "flurry" && e.str("name").rfind("FPS (", 0) == 0)
            out.emplace_back(e.at.t, e.str("name"));
    }
    return out;
}

void monitor(const char* name = "FPSReader") { qel::engine().create(name).addComponent<FPSReader>(); }

TEST(FrameRateMonitor, BandsOnAndBetweenTheirEdges) {
    struct Case {
        float value;
        const char* band;
    };
    // Bands include their upper edge, and a value between two bands belongs to the higher one: 5
    // is in 1-5, but 5.5 is in 6-10. Anything under 1 has no band, negative values included.
    for (Case c : {Case{0, ""}, Case{0.99f, ""}, Case{-3, ""}, Case{1, "FPS (1-5)"}, Case{5, "FPS (1-5)"},
                   Case{5.5f, "FPS (6-10)"}, Case{6, "FPS (6-10)"}, Case{55, "FPS (51-55)"}, Case{56, "FPS (56-60)"},
                   Case{100, "FPS (96-100)"}, Case{100.5f, "FPS (100>>)"}, Case{101, "FPS (100>>)"}}) {
        EXPECT_EQ(FPSReader::bandOf(c.value), c.band) << c.value;
    }
}

TEST(FrameRateMonitor, WindowAverageRoundsHalvesToEven) {
    struct Case {
        float low, high;  // five samples each
        int average;
    };
    // The averages are 100.5, 101.5, 0.5 and 53. Halves go to the even neighbour, giving 100, 102
    // and 0. Rounding halves up would give 101 and 1 for the first and third.
    for (Case c : {Case{100, 101, 100}, Case{101, 102, 102}, Case{0, 1, 0}, Case{52, 54, 53}}) {
        std::array<float, 10> s{};
        for (std::size_t i = 0; i < 10; ++i) s[i] = i < 5 ? c.low : c.high;
        EXPECT_EQ(FPSReader::averageOf(s), c.average) << c.low << "/" << c.high;
    }
}

TEST(FrameRateMonitor, AverageBelowOneLogsGarbageAndSendsNothing) {
    qeltest::EngineHarness h;
    monitor();
    // The monitor gets a frame to start before the test goes through _Instance.
    h.frame();
    FPSReader::_Instance->GetRange(0);
    EXPECT_TRUE(bandEvents().empty());
    bool logged = false;
    for (const auto& e : qel::Timeline::global().events()) logged = logged || (e.kind == "log" && e.str("text") == "Garbage Values");
    EXPECT_TRUE(logged);
}

TEST(FrameRateMonitor, OneEventPerTenSecondsOfGameTimeNamingTheSteadyRatesBand) {
    for (auto [fps, band] : {std::pair{60, "FPS (56-60)"}, {53, "FPS (51-55)"}, {30, "FPS (26-30)"}}) {
        qeltest::EngineHarness h(fps);
        monitor();
        // 35 seconds take in the events due at 10, 20 and 30 and stop short of the one at 40, at
        // each frame rate.
        h.runFor(35);
        const auto events = bandEvents();
        ASSERT_EQ(events.size(), 3u) << fps;
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].second, band);
            EXPECT_NEAR(events[i].first, 10.0 * static_cast<double>(i + 1), 0.05);
        }
    }
}

// The smoothing moves a tenth of the way to each frame's time: what it reads after a few uneven frames
// (steady rates read the same whatever the factor). Both the monitor and the readout smooth alike.
TEST(FrameRateMonitor, SmoothingTakesATenthOfEachFramesChange) {
    struct Case {
        const char* what;
        std::vector<double> frames;  // frame times in seconds, after the harness's first frame
        double steadyBefore;         // a rate held for 10 s first (0: a fresh monitor)
        double want;                 // the smoothed frame time after them
    };
    const double step = 1.0 / 30 - 1.0 / 60;
    const Case cases[] = {
        {"one frame of 0.1 s from a fresh monitor", {0.1}, 0, 0.01},
        {"60 then 30 fps, three frames", {1.0 / 30, 1.0 / 30, 1.0 / 30}, 60, 1.0 / 30 - step * 0.9 * 0.9 * 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qeltest::EngineHarness h(60);
        monitor();
        auto& display = qel::engine().create("FPSDisplay").addComponent<fpsDisplay>();
        h.engine().frame(0);  // wakes both; a frame of no time
        if (c.steadyBefore > 0)
            for (int i = 0; i < 10 * c.steadyBefore; ++i) h.engine().frame(1.0 / c.steadyBefore);
        for (double dt : c.frames) h.engine().frame(dt);
        EXPECT_NEAR(FPSReader::_Instance->deltaTime, c.want, 1e-6);
        EXPECT_NEAR(FPSReader::_Instance->fps, 1 / c.want, 1e-3 / c.want);
        EXPECT_NEAR(display.deltaTime, c.want, 1e-6);
    }
}

// Game time is 5 seconds before the freeze and 5.1 after it, which just passes the 10 an event
// needs. The 20 frozen seconds must add nothing, or an event would already show at the first
// check.
TEST(FrameRateMonitor, FrozenGameTimePausesSampling) {
    qeltest::EngineHarness h;
    monitor();
    h.runFor(5);
    qel::Time::setTimeScale(0);
    h.runFor(20);
    EXPECT_TRUE(bandEvents().empty());
    qel::Time::setTimeScale(1);
    h.runFor(5.1);
    EXPECT_EQ(bandEvents().size(), 1u);
}

TEST(FrameRateMonitor, ASecondMonitorInALaterSceneDestroysItselfAndOneStreamRemains) {
    qeltest::EngineHarness h;
    qel::Settings::setStore(nullptr);
    scenes::registerBuildList(h.engine().scenes());
    h.engine().scenes().loadScene("Main_Scene");
    h.runFor(4);
    FPSReader* first = FPSReader::_Instance;
    h.engine().scenes().loadScene("Main_Scene");
    h.runFor(4);
    h.engine().scenes().loadScene("LevelSelection");
    h.runFor(13);
    EXPECT_EQ(FPSReader::_Instance, first);
    EXPECT_EQ(h.engine().findObjectsOfType<FPSReader>().size(), 1u);
    // The three stays add up to 4 + 4 + 13 = 21 seconds, so one unbroken stream sends at 10 and
    // 20. Counting anew in the last scene would give one event, and a second live monitor would
    // add more.
    EXPECT_EQ(bandEvents().size(), 2u);
}

TEST(FrameRateMonitor, ReadoutTextIsPrintfsFixedNotation) {
    // Besides ordinary frame times, the list has zero, a negative time, NaN, infinity and values
    // at the ends of float's range, where the division or the length of the number is unusual.
    const float times[] = {1.0f / 60, 1.0f / 30, 1.0f / 144, 0.05f, 0.0166666f, 0.00025f, 0, 1e-30f, 3e38f, -0.02f,
                           std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float dt : times) {
        char want[1024];
        // Widened to double before the arithmetic, because 3e38 times 1000 would overflow a float.
        // The buffer leaves ample room for the long numbers that such values print.
        std::snprintf(want, sizeof want, "%.1f ms (%.0f fps)", static_cast<double>(dt) * 1000.0, 1.0 / static_cast<double>(dt));
        EXPECT_EQ(fpsDisplay::format(dt), want) << dt;
    }
}

// While the smoothed frame time settles or moves, the drawn text is format()'s of it in every frame,
// also where a digit is about to turn over (frame times around 16.65 and 16.75 ms, rates around 60.5),
// and in the first frame shown after frames where the host hid the testing aids (and nothing was made).
TEST(FrameRateMonitor, ReadoutTextFollowsEveryFrameTime) {
    qeltest::EngineHarness h(60);
    const qel::Gui::Painter painter;
    auto& display = qel::engine().create("FPSDisplay").addComponent<fpsDisplay>();
    std::vector<double> frames;
    for (double fps : {60.0, 30.0, 144.0, 60.0}) frames.insert(frames.end(), 200, 1 / fps);
    for (int i = 0; i < 200; ++i) frames.push_back(i % 2 ? 0.01665 : 0.01675);
    for (int i = 0; i < 200; ++i) frames.push_back(1 / (60.5 + (i % 7 - 3) * 1e-4));
    frames.insert(frames.end(), 50, 0.016625);
    int changes = 0;
    std::string shown;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const bool hidden = i / 70 % 3 == 2;
        qel::Gui::showTestingAids(!hidden);
        h.engine().frame(frames[i]);
        const auto& commands = qel::Gui::commands();
        if (hidden) {
            ASSERT_TRUE(commands.empty()) << i;
            continue;
        }
        ASSERT_EQ(commands.size(), 1u);
        ASSERT_EQ(commands[0].text, fpsDisplay::format(display.deltaTime)) << display.deltaTime;
        changes += commands[0].text != shown;
        shown = commands[0].text;
    }
    EXPECT_GT(changes, 20);
    for (double v : {16.65, 16.75, 0.25, 60.5, 0.0, -1.0, 1e9}) {
        const fpsDisplay::Band b = fpsDisplay::samePrint(v, v == 60.5 ? 0 : 1);
        EXPECT_FALSE(b.holds(v)) << v << ": a tie or out of range has no band";
    }
    EXPECT_TRUE(fpsDisplay::samePrint(16.7, 1).holds(16.6999));
    EXPECT_FALSE(fpsDisplay::samePrint(16.7, 1).holds(16.6499));
}

TEST(FrameRateMonitor, ReadoutDrawsFrameTimeAndRateInTheTopLeftCorner) {
    EXPECT_EQ(fpsDisplay::format(1.0f / 60), "16.7 ms (60 fps)");
    qeltest::EngineHarness h;
    const qel::Gui::Painter painter;
    qel::Gui::showTestingAids(true);
    qel::engine().create("FPSDisplay").addComponent<fpsDisplay>();
    h.runFor(3);
    const auto& commands = qel::Gui::commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].text, "16.7 ms (60 fps)");
    EXPECT_EQ(commands[0].rect.width, 1280);
    EXPECT_EQ(commands[0].rect.height, 14);
    EXPECT_EQ(commands[0].style.fontSize, 72);
    // The box and the font follow a resize of the screen.
    qel::Screen::setSize(800, 1000);
    h.runFor(0.1);
    const auto& resized = qel::Gui::commands();
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0].rect.width, 800);
    EXPECT_EQ(resized[0].rect.height, 20);
    EXPECT_EQ(resized[0].style.fontSize, 100);
}

}  // namespace
