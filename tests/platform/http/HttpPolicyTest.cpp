// The rules both transports share, and addresses from outside input that the facade refuses.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Timeline.h"
#include "platform/http/Http.h"
#include "platform/http/HttpPolicy.h"
#include "platform/http/SimulatedTransport.h"

using qel::Http;
using qel::HttpPolicy;

namespace {

// The phrase sent with the response wins, and the standard one for the code is looked up only when
// none came. 599 has no standard phrase, so the fixed words "Unknown Status" stand in and the
// message still has its number.
TEST(HttpPolicyStatus, FallsBackToStandardPhrase) {
    EXPECT_EQ(HttpPolicy::statusError(404, ""), "404 Not Found");
    EXPECT_EQ(HttpPolicy::statusError(404, "Nope"), "404 Nope");
    EXPECT_EQ(HttpPolicy::statusError(599, ""), "599 Unknown Status");
}

// The cases sit on both edges of the range, 199/200 and 299/300. Status 0 stands for a transfer
// that carries no HTTP status and counts as success, so a failure without a status has to show in
// the error text instead.
TEST(HttpPolicyStatus, OnlyTwoHundredsAndNoStatusAtAllSucceed) {
    const std::pair<long, bool> cases[] = {{0, true},    {199, false}, {200, true},  {204, true},
                                           {299, true},  {300, false}, {304, false}, {404, false}, {500, false}};
    for (const auto& [status, ok] : cases) EXPECT_EQ(HttpPolicy::isSuccessStatus(status), ok) << status;
}

TEST(HttpPolicyRemote, OnlyHttpAndHttpsAddressesAreRemote) {
    const std::pair<const char*, bool> cases[] = {
        {"http://cdn.test/i/com.maker.x.png", true},
        {"https://cdn.test/doc.txt", true},
        {"HTTPS://cdn.test/doc.txt", true},
        {"file:///etc/ld.so.conf", false},
        {"FILE:///etc/ld.so.conf", false},
        {"file://localhost/etc/passwd", false},
        {"ftp://cdn.test/x.png", false},
        {"gopher://cdn.test/", false},
        {"data:image/png;base64,iVBORw0KGgo=", false},
        {"/etc/passwd", false},
        {"cdn.test/x.png", false},  // libcurl would guess http here; a document must say it
        {" http://cdn.test/x.png", false},
        {"javascript:http://cdn.test/", false},
        {"http:/cdn.test/x.png", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& [url, remote] : cases) EXPECT_EQ(HttpPolicy::isRemoteUrl(url), remote) << url;
}

class RemoteGetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Http::resetStatics();
        qel::Timeline::global().clear();
        // The lambda reads the fixture's clock at each call, so a test moves time simply by
        // assigning to now. 0.1 s is the latency of requests without a route of their own.
        auto t = std::make_unique<qel::SimulatedTransport>([this] { return now; }, 0.1);
        // Taken before the move, because the facade owns the transport from then on. The pointer
        // is good only until the next reset or change of transport.
        sim = t.get();
        Http::setTransport(std::move(t));
    }
    // The transport's clock refers to this fixture, so the transport must be gone before the
    // fixture is.
    void TearDown() override { Http::resetStatics(); }

    double now = 0;
    qel::SimulatedTransport* sim = nullptr;
};

// The simulated transport reads file URLs from disk, as libcurl does: the refusal must come before it.
TEST_F(RemoteGetTest, AFileUrlIsRefusedWithALogLineAndNeverRead) {
    // The process id keeps test processes that run at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() / ("qel-remote-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file) << "local secret";
    const std::string url = "file://" + file.string();
    sim->addBody("https://cdn.test/icon.png", "icon", 0.1);

    auto refused = Http::getRemote(url);
    auto remote = Http::getRemote("https://cdn.test/icon.png");
    auto asset = Http::get(url);  // the app's own file URLs still work
    // A refusal is not delivered inside getRemote. It waits for the next pump like other outcomes,
    // so callers see one kind of completion.
    EXPECT_FALSE(refused->isDone());
    // The clock still stands at 0, so this pump can end only the refused request; the other two
    // need their 0.1 s.
    Http::pump();
    ASSERT_TRUE(refused->isDone());
    EXPECT_EQ(refused->error(), HttpPolicy::kRefusedAddressError);
    EXPECT_TRUE(refused->bytes().empty());
    now = 1;
    Http::pump();
    EXPECT_EQ(remote->error(), "");
    EXPECT_EQ(remote->text(), "icon");
    EXPECT_EQ(asset->text(), "local secret");

    const auto& timeline = qel::Timeline::global();
    EXPECT_EQ(timeline.count("log", {{"text", "address refused (only http and https are fetched): " + url}}), 1u);
    EXPECT_EQ(timeline.count("http", {{"url", url}, {"op", "done"}, {"error", HttpPolicy::kRefusedAddressError}}), 1u);
    EXPECT_EQ(Http::pendingCount(), 0u);
    std::filesystem::remove(file);
}

}  // namespace
