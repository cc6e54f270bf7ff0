/*
 * Sends requests through the Http facade to a simulated transport whose clock is a variable of the
 * fixture, so latency, order and failures are tested without a network or real waiting. A test
 * registers routes, starts requests with Http::get, moves the clock and calls Http::pump, which
 * delivers the outcomes. Starts and ends are also recorded on the global timeline, from which
 * tests read the order and the errors. Facade and timeline are process-wide, so SetUp clears both.
 * The file tests read real files from the temporary directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Timeline.h"
#include "platform/http/CurlTransport.h"
#include "platform/http/Http.h"
#include "platform/http/SimulatedTransport.h"

using qel::Http;
using qel::SimulatedTransport;

namespace {

class SimulatedTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        Http::resetStatics();
        // Cleared after the reset, so nothing recorded while old requests are ended gets into this
        // test's events.
        qel::Timeline::global().clear();
        // The clock is read through the fixture at each call, so assigning to now takes effect at
        // once. The 0.25 s apply to URLs without a route.
        auto t = std::make_unique<SimulatedTransport>([this] { return now; }, 0.25);
        // Taken before the move hands the transport over to Http; the pointer is valid only until
        // the transport is replaced or reset.
        sim = t.get();
        Http::setTransport(std::move(t));
    }
    void TearDown() override { Http::resetStatics(); }

    // Advances the virtual clock in frame steps, pumping once per frame as the engine does.
    void runFrames(int frames, double step = 0.05) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the pump, so a request that falls due on a frame ends in that
            // same frame.
            now += step;
            Http::pump();
        }
    }

    std::vector<std::string> doneOrder() const {
        std::vector<std::string> urls;
        for (const auto* e : qel::Timeline::global().find("http", {{"op", "done"}})) urls.push_back(e->str("url"));
        return urls;
    }

    double now = 0;
    SimulatedTransport* sim = nullptr;
};

TEST_F(SimulatedTransportTest, LatencyIsMeasuredOnTheInjectedClock) {
    sim->addBody("https://cfg.test/doc", "document", 0.5);
    now = 10;  // latency counts from the start of the request, not from zero
    auto r = Http::get("https://cfg.test/doc");
    runFrames(9);  // 10.45
    EXPECT_FALSE(r->isDone());
    // Set outright instead of by a tenth step, so the request is pumped at exactly 10 + 0.5 s.
    now = 10.5;
    Http::pump();
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->text(), "document");
    EXPECT_EQ(r->statusCode(), 200);
}

TEST_F(SimulatedTransportTest, CompletesOnlyInPump) {
    sim->addBody("https://cfg.test/doc", "x", 0.0);
    auto r = Http::get("https://cfg.test/doc");
    // Even with no latency and the clock far past the due time, the request stays open and no end
    // is recorded until the pump.
    now = 100;
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(qel::Timeline::global().count("http", {{"op", "done"}}), 0u);
    Http::pump();
    EXPECT_TRUE(r->isDone());
}

// Statuses and the body cap as the libcurl transport reports them (CurlTransportTest).
TEST_F(SimulatedTransportTest, OutcomesOfRoutes) {
    sim->addError("https://cfg.test/down", "Cannot connect", 0.1);
    // This route names its error while page404 leaves it empty, yet both report "404 Not Found": a
    // missing text is made from the status. The body is kept along with the error.
    sim->setRoute("https://cfg.test/gone", {{'n', 'o'}, "404 Not Found", 404, 0.1});
    sim->setRoute("https://cfg.test/page404", {{'p', 'g'}, "", 404, 0.1});
    sim->setRoute("https://cfg.test/page500", {{'d', 'o', 'c'}, "", 500, 0.1});
    sim->setRoute("https://cfg.test/moved", {{}, "", 302, 0.1});
    sim->setRoute("https://cfg.test/teapot", {{}, "", 418, 0.1});
    sim->setRoute("https://cfg.test/nocontent", {{}, "", 204, 0.1});
    // The 16 MiB the README promises, written out: a wrong constant must not move the test with it.
    const std::size_t cap = std::size_t{16} * 1024 * 1024;
    sim->setRoute("https://cfg.test/atcap", {std::vector<std::uint8_t>(cap, 'a'), "", 200, 0.1});
    // One byte more than the cap, which is itself still allowed. The request then fails with an
    // empty body but keeps status 200.
    sim->setRoute("https://cfg.test/overcap", {std::vector<std::uint8_t>(cap + 1, 'a'), "", 200, 0.1});
    struct Case {
        const char* url;
        const char* error;
        long status;
        std::string text;
    };
    const Case cases[] = {
        {"https://cfg.test/down", "Cannot connect", 0, ""},
        {"https://cfg.test/gone", "404 Not Found", 404, "no"},
        {"https://cfg.test/page404", "404 Not Found", 404, "pg"},
        {"https://cfg.test/page500", "500 Internal Server Error", 500, "doc"},
        {"https://cfg.test/moved", "302 Found", 302, ""},
        {"https://cfg.test/teapot", "418 Unknown Status", 418, ""},
        {"https://cfg.test/nocontent", "", 204, ""},
        {"https://cfg.test/atcap", "", 200, std::string(cap, 'a')},
        {"https://cfg.test/overcap", qel::CurlTransport::kBodyTooLargeError, 200, ""},
        {"https://elsewhere.test/x", SimulatedTransport::kUnknownRouteError, 0, ""},
    };
    std::vector<std::shared_ptr<qel::HttpRequest>> requests;
    for (const auto& c : cases) requests.push_back(Http::get(c.url));
    runFrames(5);  // 0.25 s: the default latency of the unknown route has just elapsed
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const auto& c = cases[i];
        ASSERT_TRUE(requests[i]->isDone()) << c.url;
        EXPECT_EQ(requests[i]->error(), c.error) << c.url;
        EXPECT_EQ(requests[i]->statusCode(), c.status) << c.url;
        EXPECT_TRUE(requests[i]->text() == c.text) << c.url;  // not EXPECT_EQ: 16 MiB on failure
    }
}

TEST_F(SimulatedTransportTest, LatencySurvivesFrameStepRoundingOfTheClock) {
    // The ten steps add up to slightly less than 1.0, so a plain comparison with the due time
    // would end the request one frame late.
    sim->addBody("u/doc", "x", 1.0);
    auto r = Http::get("u/doc");
    runFrames(9, 0.1);
    EXPECT_FALSE(r->isDone());
    runFrames(1, 0.1);  // ten 0.1 steps sum to 0.9999999999999999
    EXPECT_TRUE(r->isDone());
}

TEST_F(SimulatedTransportTest, UnknownRouteWaitsForDefaultLatency) {
    // An unregistered URL fails only after the 0.25 s given in SetUp: four frames of 0.05 s are
    // too few, the fifth reaches it.
    auto r = Http::get("https://nowhere.test/");
    runFrames(4);  // 0.2 s
    EXPECT_FALSE(r->isDone());
    runFrames(1);
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), SimulatedTransport::kUnknownRouteError);
}

TEST_F(SimulatedTransportTest, FasterRequestsFinishFirstAndTiesKeepStartOrder) {
    sim->addBody("u/slow", "s", 0.3);
    sim->addBody("u/fast", "f", 0.1);
    sim->addBody("u/fast2", "f", 0.1);
    Http::get("u/slow");
    Http::get("u/fast");
    Http::get("u/fast2");
    // The slow request was started first but is due at 0.3 s, the others at 0.1 s. One pump sees
    // all three, so the order must come from the due times, and from the start order where these
    // are equal.
    runFrames(1, 1.0);  // all due in the same pump
    EXPECT_EQ(doneOrder(), (std::vector<std::string>{"u/fast", "u/fast2", "u/slow"}));
}

TEST_F(SimulatedTransportTest, RouteChangesDoNotAffectRequestsInFlight) {
    sim->addBody("u/doc", "old", 0.1);
    auto r = Http::get("u/doc");
    // The request in flight keeps the route it started with; only the next get sees the change.
    sim->addError("u/doc", "changed", 0.1);
    runFrames(2);
    EXPECT_EQ(r->text(), "old");
    // The returned request is dropped here, yet it still runs to its end, as the last timeline
    // event shows.
    EXPECT_EQ(Http::get("u/doc")->url(), "u/doc");
    runFrames(2);
    EXPECT_EQ(qel::Timeline::global().find("http", {{"op", "done"}}).back()->str("error"), "changed");
}

TEST_F(SimulatedTransportTest, EveryRequestAndOutcomeIsOnTheTimeline) {
    sim->addBody("u/ok", "x", 0.1);
    Http::get("u/ok");
    Http::get("u/unknown");
    // Half a second covers both: u/ok ends at 0.1 s and the unknown URL at 0.25 s, which fixes the
    // order of the last two events.
    runFrames(10);
    const auto& events = qel::Timeline::global().events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(events[0].matches("http", {{"url", "u/ok"}, {"op", "get"}}));
    EXPECT_TRUE(events[1].matches("http", {{"url", "u/unknown"}, {"op", "get"}}));
    EXPECT_TRUE(events[2].matches("http", {{"url", "u/ok"}, {"op", "done"}, {"error", ""}}));
    EXPECT_TRUE(events[3].matches("http", {{"url", "u/unknown"}, {"op", "done"},
                                           {"error", SimulatedTransport::kUnknownRouteError}}));
}

TEST_F(SimulatedTransportTest, ReplacingTheTransportAbortsOpenRequestsAtNextPump) {
    auto r = Http::get("u/unknown");
    // The fixture's transport is gone from here on, so sim must not be used. The request stays
    // pending, because its outcome is handed over only in the next pump.
    Http::setTransport(std::make_unique<SimulatedTransport>([] { return 0.0; }));
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(Http::pendingCount(), 1u);
    Http::pump();
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), Http::kAbortedError);
    EXPECT_EQ(qel::Timeline::global().count("http", {{"op", "done"}, {"error", Http::kAbortedError}}), 1u);
    EXPECT_EQ(Http::pendingCount(), 0u);
}

TEST_F(SimulatedTransportTest, ResetEndsOpenRequestsSoNoWaitHangs) {
    auto r = Http::get("u/unknown");
    Http::resetStatics();
    // Unlike a replaced transport, a reset ends open requests at once, without a pump.
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), Http::kAbortedError);
    sim = nullptr;  // gone with the reset
}

// Shared reads serve a file of the shared folder as first read, and read every other file afresh.
TEST_F(SimulatedTransportTest, SharedFileReadsKeepOnlyTheSharedFolder) {
    // The process number keeps test runs that go on side by side out of each other's folders.
    const auto dir = std::filesystem::temp_directory_path() / ("qel-sim-shared-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "assets");
    std::filesystem::create_directories(dir / "private");
    std::ofstream(dir / "assets" / "a.txt") << "asset 1";
    std::ofstream(dir / "private" / "p.txt") << "private 1";
    SimulatedTransport::shareFileReads((dir / "assets").string());
    auto read = [&](const char* name) {
        auto r = Http::get("file://" + (dir / name).string());
        runFrames(10);
        return r->text();
    };
    EXPECT_EQ(read("assets/a.txt"), "asset 1");
    EXPECT_EQ(read("private/p.txt"), "private 1");
    // Both files change on disk; the asset must still give its first text, the private file its
    // new one.
    std::ofstream(dir / "assets" / "a.txt") << "asset 2";
    std::ofstream(dir / "private" / "p.txt") << "private 2";
    EXPECT_EQ(read("assets/a.txt"), "asset 1");
    EXPECT_EQ(read("private/p.txt"), "private 2");
    // Sharing is set through a static function and not on this transport, so it is ended here; the
    // next read then goes to the disk again.
    SimulatedTransport::shareFileReads("");
    EXPECT_EQ(read("assets/a.txt"), "asset 2");
    std::filesystem::remove_all(dir);
}

TEST_F(SimulatedTransportTest, FileUrlsWithoutRouteAreReadFromDisk) {
    const auto dir = std::filesystem::temp_directory_path() / ("qel-sim-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "with space");
    const auto file = dir / "with space" / "LoadText.txt";
    std::ofstream(file, std::ios::binary) << "line1\nline2";
    const std::string base = "file://" + dir.string();

    auto present = Http::get(base + "/with%20space/LoadText.txt");
    auto missing = Http::get(base + "/nothing.txt");
    auto directory = Http::get(base + "/with%20space");
    // Set after three requests have started. The 11 bytes of the first still arrive whole, so the
    // limit applies to requests started later, here only tooLarge.
    sim->setMaxBodyBytes(4);
    auto tooLarge = Http::get(base + "/with%20space/LoadText.txt");
    runFrames(5);
    ASSERT_TRUE(tooLarge->isDone());
    EXPECT_EQ(present->error(), "");
    EXPECT_EQ(present->text(), "line1\nline2");
    EXPECT_EQ(missing->error(), SimulatedTransport::kFileMissingError);
    EXPECT_EQ(directory->error(), SimulatedTransport::kFileMissingError);
    EXPECT_EQ(tooLarge->error(), SimulatedTransport::kBodyTooLargeError);

    // With file serving off, a file URL is treated like any other URL without a route.
    sim->setServeFiles(false);
    auto off = Http::get(base + "/with%20space/LoadText.txt");
    runFrames(5);
    ASSERT_TRUE(off->isDone());
    EXPECT_EQ(off->error(), SimulatedTransport::kUnknownRouteError);
    std::filesystem::remove_all(dir);
}

TEST(SimulatedTransportFilePath, ParsesOnlyLocalFileUrls) {
    // The scheme may be in capitals and the host must be empty or localhost. Query and fragment
    // are cut off and escapes decoded, so "c%2Fd" turns into two path parts. Everything else gives
    // nullopt.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"file:///data/a.txt", "/data/a.txt"},
        {"FILE:///data/a.txt", "/data/a.txt"},
        {"file://localhost/data/a.txt", "/data/a.txt"},
        {"file:///a%20b/c%2Fd", "/a b/c/d"},
        {"file:///a%zzb", "/a%zzb"},  // not an escape: kept as written
        {"file:///a.txt?x=1#f", "/a.txt"},
        {"file:///a%00b", std::nullopt},  // an embedded NUL would cut the path
        {"file://otherhost/a.txt", std::nullopt},
        {"file:a.txt", std::nullopt},
        {"http://host/a.txt", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, path] : cases) EXPECT_EQ(SimulatedTransport::filePath(url), path) << url;
}

}  // namespace
