/*
 * Drives Http through a real CurlTransport against an HTTP server on the loopback interface, with
 * routes that answer, redirect, stall, break off or send too much. A test installs the transport
 * with useCurl(), starts requests with Http::get and pumps on its own thread until they are done,
 * since results become visible only there. Http and the global Timeline are shared by the whole
 * process, so SetUp clears both. TearDown releases stalled handlers and drops the client's
 * connections before it stops the server.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "HttpTestSupport.h"
#include "LoopbackServer.h"
#include "platform/engine/Timeline.h"
#include "platform/http/CurlTransport.h"
#include "platform/http/Http.h"

using qel::CurlTransport;
using qel::Http;
using qeltest::pumpUntil;
using qeltest::pumpUntilDone;

namespace {

// Includes the zero byte and the values above 127, so a body cut at a terminator or altered as
// text would be noticed.
std::string allByteValues() {
    std::string s;
    for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
    return s;
}

// A port on 127.0.0.1 that nothing listens on: bound once by the OS, then released.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to choose a free port; getsockname reads back which one it was.
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    // The port is stored in network byte order and has to be converted before it goes into a URL.
    return ntohs(addr.sin_port);
}

class CurlTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        Http::resetStatics();
        qel::Timeline::global().clear();
        auto& s = server.server;
        s.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello, world", "text/plain"); });
        s.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(allByteValues(), "application/octet-stream");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<html>site-info</html>", "text/html");
        });
        // Sends no body, so the error text has to come from the status alone.
        s.Get("/unavailable", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        // Redirects to itself without end, so only the client's limit can stop it.
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // Bounded so that the server can always stop.
            for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        s.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            // Promises 1000 bytes, sends 100, then drops the connection.
            res.set_content_provider(1000, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first call, at offset 0, sends 100 bytes. The next
                                         // comes with offset 100, and returning false there ends
                                         // the response 900 bytes short.
                                         if (offset > 0) return false;
                                         std::string part(100, 'x');
                                         sink.write(part.data(), part.size());
                                         return true;
                                     });
        });
        s.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The number in the path is the body's length. set_content knows the size, so this
            // route announces it in Content-Length.
            res.set_content(std::string(std::stoul(req.matches[1]), 'b'), "application/octet-stream");
        });
        s.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider("application/octet-stream",
                                             [total](size_t offset, httplib::DataSink& sink) {
                                                 // Sends pieces of up to 256 bytes without announcing
                                                 // a total: 1000 goes out as 256, 256, 256 and 232.
                                                 // At offset 1000 done() closes the chunked body.
                                                 if (offset >= total) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string part(std::min<std::size_t>(256, total - offset), 'c');
                                                 sink.write(part.data(), part.size());
                                                 return true;
                                             });
        });
        s.Get(R"(/echo/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("reply " + req.matches[1].str(), "text/plain");
        });
        server.start();
    }

    void TearDown() override {
        // Set first so that handlers still waiting in /stall return, instead of holding up the
        // server for the rest of their five seconds.
        release = true;
        // Closing the client's connections first lets the server's keep-alive workers finish at once.
        Http::resetStatics();
        server.stop();
    }

    // Replaces the current transport, so a test with options of its own calls this before it
    // starts a request.
    void useCurl(CurlTransport::Options options = {}) { Http::setTransport(std::make_unique<CurlTransport>(options)); }

    // Returns the request finished, whether it succeeded or failed; a request that does not finish
    // in time is recorded as a test failure.
    std::shared_ptr<qel::HttpRequest> fetch(const std::string& url) {
        auto r = Http::get(url);
        EXPECT_TRUE(pumpUntilDone(r)) << url;
        return r;
    }

    qeltest::LoopbackServer server;
    // Written by the test's thread and read by the server's handler threads, hence atomic.
    std::atomic<bool> release{false};
};

TEST_F(CurlTransportTest, TextAndBinaryBodiesArriveIntact) {
    useCurl();
    auto text = fetch(server.url("/text"));
    EXPECT_EQ(text->error(), "");
    EXPECT_EQ(text->statusCode(), 200);
    EXPECT_EQ(text->text(), "hello, world");

    auto binary = fetch(server.url("/binary"));
    EXPECT_EQ(binary->error(), "");
    ASSERT_EQ(binary->bytes().size(), 256u);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(binary->bytes()[i], i);
    // text() must return the same 256 bytes, without stopping at the zero byte or converting the
    // high ones.
    EXPECT_EQ(binary->text(), allByteValues());
}

TEST_F(CurlTransportTest, NonSuccessStatusIsAnErrorWithTheBodyKept) {
    useCurl();
    struct Case {
        const char* path;
        long status;
        const char* error;
    };
    for (const Case& c : {Case{"/missing", 404, "404 Not Found"}, Case{"/unavailable", 503, "503 Service Unavailable"}}) {
        auto r = fetch(server.url(c.path));
        // An answer with an error status sets both: the number in statusCode() and the number with
        // its phrase in error().
        EXPECT_EQ(r->statusCode(), c.status) << c.path;
        EXPECT_EQ(r->error(), c.error) << c.path;
    }
    // Callers look into error pages (the "site-info" check), so the body stays readable.
    EXPECT_EQ(fetch(server.url("/missing"))->text(), "<html>site-info</html>");
}

TEST_F(CurlTransportTest, RedirectsAreFollowedWithinLimitAndNeverOntoFiles) {
    CurlTransport::Options options;
    // /redirect needs one hop and stays within the limit, while /loop uses up any limit.
    options.maxRedirects = 3;
    useCurl(options);
    auto ok = fetch(server.url("/redirect"));
    EXPECT_EQ(ok->error(), "");
    EXPECT_EQ(ok->text(), "hello, world");

    auto loop = fetch(server.url("/loop"));
    EXPECT_EQ(loop->error(), "Number of redirects hit maximum amount");

    // The file scheme works when the caller asks for it, as FileUrls shows, but a server must not
    // be able to send the client to a local file. The body is checked too, so that no file content
    // gets through beside the error.
    auto toFile = fetch(server.url("/to-file"));
    EXPECT_EQ(toFile->error(), "Unsupported protocol");
    EXPECT_TRUE(toFile->bytes().empty());
}

TEST_F(CurlTransportTest, ConnectionRefusedEndsWithError) {
    useCurl();
    auto r = fetch("http://127.0.0.1:" + std::to_string(closedPort()) + "/x");
    EXPECT_EQ(r->error(), "Couldn't connect to server");
    // No response came back, so there is no status to report and it stays 0.
    EXPECT_EQ(r->statusCode(), 0);
}

TEST_F(CurlTransportTest, StalledServerTimesOut) {
    CurlTransport::Options options;
    // Far below the five seconds that /stall can wait, so the client's limit ends the request and
    // not the late answer.
    options.totalTimeoutMs = 300;
    useCurl(options);
    auto r = fetch(server.url("/stall"));
    EXPECT_EQ(r->error(), "Timeout was reached");
    EXPECT_TRUE(r->bytes().empty());
}

TEST_F(CurlTransportTest, ConnectionDroppedMidBodyIsAnError) {
    useCurl();
    auto r = fetch(server.url("/truncated"));
    EXPECT_EQ(r->error(), "Transferred a partial file");
    // The 100 bytes that did arrive are not handed out, so a caller can't mistake a partial body
    // for a complete one.
    EXPECT_TRUE(r->bytes().empty());
}

TEST_F(CurlTransportTest, BodyCapAppliesWithAndWithoutContentLength) {
    CurlTransport::Options options;
    // /bytes announces its length, so the excess can be seen in the headers; /chunked does not, so
    // the bytes must be counted as they come in. Both must stop at the same limit, and 1000 itself
    // is still allowed.
    options.maxBodyBytes = 1000;
    useCurl(options);
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {"/bytes/1000", ""},  // exactly at the cap
        {"/bytes/1001", CurlTransport::kBodyTooLargeError},
        {"/chunked/1000", ""},
        {"/chunked/5000", CurlTransport::kBodyTooLargeError},
    };
    for (const auto& c : cases) {
        auto r = fetch(server.url(c.path));
        EXPECT_EQ(r->error(), c.error) << c.path;
        // A body over the cap is dropped as a whole: 1001 bytes give an empty result, not the
        // first 1000.
        EXPECT_EQ(r->bytes().size(), c.error.empty() ? 1000u : 0u) << c.path;
    }
}

TEST_F(CurlTransportTest, FileUrls) {
    useCurl();
    const auto dir = std::filesystem::temp_directory_path() / ("qel-http-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "asset.bin";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is fetched.
    std::ofstream(file, std::ios::binary) << allByteValues();

    auto present = fetch("file://" + file.string());
    EXPECT_EQ(present->error(), "");
    EXPECT_EQ(present->text(), allByteValues());
    // Reading a file involves no HTTP status, so a successful request can have status 0. Success
    // has to be judged by error(), not by a code of 200.
    EXPECT_EQ(present->statusCode(), 0);

    auto missing = fetch("file://" + (dir / "nothing.bin").string());
    EXPECT_NE(missing->error(), "");
    std::filesystem::remove_all(dir);
}

TEST_F(CurlTransportTest, MalformedAndUnsupportedUrlsEndWithError) {
    useCurl();
    // Malformed URLs and refused schemes go through the same request object as network failures:
    // the request completes with an error and callers need no separate check beforehand.
    const std::pair<const char*, const char*> cases[] = {
        {"", "URL using bad/illegal format or missing URL"},
        {"not a url", "URL using bad/illegal format or missing URL"},
        {"ftp://127.0.0.1/x", "Unsupported protocol"},
        {"gopher://127.0.0.1/", "Unsupported protocol"},
    };
    for (const auto& [url, error] : cases) EXPECT_EQ(fetch(url)->error(), error) << url;
}

TEST_F(CurlTransportTest, TwentyConcurrentRequestsAllComplete) {
    useCurl();
    std::vector<std::shared_ptr<qel::HttpRequest>> requests;
    // All twenty are started before the first pump, so they are in flight together.
    for (int i = 0; i < 20; ++i) requests.push_back(Http::get(server.url("/echo/" + std::to_string(i))));
    ASSERT_TRUE(pumpUntil([&] {
        return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->isDone(); });
    }));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(requests[i]->error(), "");
        // Each answer carries its own number, so a body delivered to the wrong request would show.
        EXPECT_EQ(requests[i]->text(), "reply " + std::to_string(i));
    }
    // SetUp cleared the timeline, so exactly these twenty successful completions are counted; a
    // completion reported twice would raise the number.
    EXPECT_EQ(qel::Timeline::global().count("http", {{"op", "done"}, {"error", ""}}), 20u);
}

TEST_F(CurlTransportTest, ResultsBecomeVisibleOnlyInPump) {
    useCurl();
    auto r = Http::get(server.url("/text"));
    // However long the transfer has had, the request stays open until the main thread pumps.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(r->isDone());
    EXPECT_TRUE(pumpUntilDone(r));
}

TEST_F(CurlTransportTest, ShutdownWithRequestsInFlightAbortsThem) {
    useCurl();
    std::vector<std::shared_ptr<qel::HttpRequest>> stalled;
    for (int i = 0; i < 3; ++i) stalled.push_back(Http::get(server.url("/stall")));
    // Gives the transfers time to reach the server, so the transport is destroyed while they are
    // under way. /stall would hold them for up to five seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Http::setTransport(std::make_unique<CurlTransport>());  // destroys the busy one
    // A single pump must be enough: the aborted requests are finished by it, without waiting for
    // the server's answer.
    Http::pump();
    for (const auto& r : stalled) {
        EXPECT_TRUE(r->isDone());
        // The caller sees the abort as an ordinary error on a finished request, so code that waits
        // for isDone() does not wait for ever.
        EXPECT_EQ(r->error(), Http::kAbortedError);
    }
    // The new transport works.
    EXPECT_EQ(fetch(server.url("/text"))->text(), "hello, world");
}

}  // namespace
