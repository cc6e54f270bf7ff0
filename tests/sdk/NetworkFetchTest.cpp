// Fetching configuration documents over HTTP from a loopback server, and accepting the outcomes.

#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/http/CurlTransport.h"
#include "platform/files/Files.h"
#include "platform/http/Http.h"
#include "platform/http/HttpPolicy.h"
#include "sdk/AGameUtils.h"
#include "sdk/AdIDs.h"
#include "sdk/DocumentLimit.h"
#include "sdk/NetworkHandler.h"
#include "sdk/SdkHooks.h"
#include "sdk/StringCipher.h"
#include "sdk/UtilsQelSdk.h"
#include "tests/sdk/SdkTest.h"

using namespace QelAdSdk;
using namespace sdktest;
using EncryptStringSample::StringCipher;

namespace {

using H = HalvornAds;

// Answers outcomes the way the splash controller does.
class SplashDelegate : public QELNetworkHandlerDelegate {
public:
    // The message is recorded before H::init runs, and init receives no value, which is how it
    // learns of a failed fetch.
    void NetworkCallFailure(const std::string& errorMsg) override {
        failures.push_back(errorMsg);
        H::init(std::nullopt);
    }
    void NetworkCallSuccess(const std::string& data) override {
        // Recording comes before H::init because init can throw ConfigError on a bad document. The
        // outcome must already be visible to runUntil by then, or the test would wait for its full
        // time limit.
        successes.push_back(data);
        H::init(data);
    }
    std::vector<std::string> failures;
    std::vector<std::string> successes;
};

// Fixture that runs real HTTP requests against a server on its own thread. Tests start a fetch
// with startFetch, then advance frames with runUntil until the delegate has recorded an outcome.
// The delegate hands each outcome to H::init, so one run covers address choice, transfer, decoding
// and parsing.
class NetworkFetch : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        qel::Http::setTransport(std::make_unique<qel::CurlTransport>());
        // Requests are pumped from the frame loop, so a test has to run frames for a fetch to make
        // progress. Waiting alone would not be enough.
        hook_ = harness.engine().addFrameHook([] { qel::Http::pump(); });
        // The port is bound before the thread starts, so url() has a valid port from then on and
        // connections cannot meet an unbound address.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The component belongs to its game object in the engine and the fixture keeps only a raw
        // pointer, which becomes invalid when that object is destroyed.
        delegate_ = &harness.engine().create("Splash").addComponent<SplashDelegate>();
    }
    void TearDown() override {
        // The hook goes first so that no later frame pumps a removed transport. The server must be
        // stopped before the join, because its thread returns only when listening ends, and
        // destroying a thread that is still joinable would terminate the program.
        harness.engine().removeFrameHook(hook_);
        qel::Http::setTransport(nullptr);
        server_.stop();
        thread_.join();
        SdkTest::TearDown();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    void serve(const std::string& path, const std::string& body, int status = 200) {
        server_.Get(path, [body, status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "text/plain");
        });
    }
    // Encrypts with the pass phrase held in AGameUtils, so the SDK can decode what the server
    // sends.
    static std::string encrypted(const Attributes& doc) {
        return StringCipher::Encrypt(document(doc), AGameUtils::Cipher_Passwords);
    }
    // Reads the local document, which names this server's account and global documents.
    void readLocalDocument() {
        // UR holds the global address and AUR the account address. After this parse the source
        // kind is AGlobal, so the next fetch asks for the account document.
        parseAs(XML::Local, document(with(localDocument(), {{"UR", url("/global.txt")}, {"AUR", url("/account.txt")}})));
    }
    // The returned handler is needed only for looking at its url or delegate. Several tests drop
    // it at once and the outcome still arrives.
    std::shared_ptr<NetworkHandler> startFetch(bool debug = true) {
        auto handler = std::make_shared<NetworkHandler>(delegate_);
        H::setConfig(debug, "com.maker.sniper", "Sniper", "2.1", *handler, H::ScreenOrientation_Landscape);
        return handler;
    }
    // Frames, with the wall clock moving, until done() or five seconds.
    bool runUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before the time limit and before a frame runs, so a condition
        // that already holds returns at once. The short sleep gives the server thread and the
        // transfer real time between frames.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            harness.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // True as soon as one outcome has been recorded, and it stays true. A test that fetches twice
    // must clear the lists in between, or its second wait ends immediately.
    bool outcomeDelivered() const { return delegate_->failures.size() + delegate_->successes.size() > 0; }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    int hook_ = 0;
    SplashDelegate* delegate_ = nullptr;
};

// Follows the full chain: the local document supplies both addresses, the account document moves
// the kind from AGlobal to Global, and the next configuration therefore fetches the global
// document.
TEST_F(NetworkFetch, AccountThenGlobalDocumentOverTheNetwork) {
    readLocalDocument();
    const std::string account = encrypted(with(localDocument(), {{"PackageA", "http://cdn/i/com.maker.x.png"}}));
    serve("/account.txt", account);
    serve("/global.txt", encrypted(with(localDocument(), {{"AD_RoundRobin", "true"}, {"adDelay", "2"}})));

    auto handler = startFetch();
    EXPECT_EQ(handler->url, url("/account.txt"));
    ASSERT_TRUE(runUntil([&] { return outcomeDelivered(); }));
    EXPECT_EQ(delegate_->successes, std::vector<std::string>{account});
    // The handler lets go of its delegate once the outcome is delivered, so a further fetch needs
    // a new handler, as below.
    EXPECT_EQ(handler->networkDelegate, nullptr);
    EXPECT_EQ(DocumentKind::xmltype, XML::Global);
    EXPECT_EQ(H::isadIDS_loadcounter, 0) << "reset by the finished account parse";
    EXPECT_EQ(H::PackageA, "http://cdn/i/com.maker.x.png");
    EXPECT_EQ(H::packageName, "com.maker.sniper");
    EXPECT_EQ(AdIDs::AppName, "Sniper");
    EXPECT_EQ(AdIDs::AppBundleID, "2.1");
    for (const std::string& line : std::vector<std::string>{"QEL SDK::Version 3.4 Updated on 30/9/2015", "URL is: " + url("/account.txt"),
                                   "WWW Ok!: " + account, "Setting Data for Parsing.", "Successfully Read::::"})
        EXPECT_TRUE(logged(line)) << line;

    // Clearing the first success makes the second wait depend on the global document.
    delegate_->successes.clear();
    handler = startFetch();
    EXPECT_EQ(handler->url, url("/global.txt"));
    ASSERT_TRUE(runUntil([&] { return outcomeDelivered(); }));
    EXPECT_TRUE(H::Ad_RoundRobin);
    EXPECT_EQ(AdIDs::AdDelayValue, "2");
    EXPECT_TRUE(logged("Globalxml type complete"));
    EXPECT_EQ(H::isadIDS_loadcounter, 2);
    EXPECT_EQ(qel::Timeline::global().count("http", {{"op", "done"}}), 2u);
}

TEST_F(NetworkFetch, SetConfigSwitchesTheSdkLogOnlyNotTheLog) {
    readLocalDocument();
    serve("/account.txt", encrypted(localDocument()));
    // Debug mode is switched on first so that setConfig(false) has something to turn off. The two
    // lines expected below still appear, which shows that they do not depend on this switch,
    // unlike the ones ruled out in the loop.
    UtilsQelSdk::isDebugOn = true;
    startFetch(false);
    ASSERT_TRUE(runUntil([&] { return outcomeDelivered(); }));
    EXPECT_FALSE(UtilsQelSdk::isDebugOn);
    EXPECT_TRUE(logged("QEL SDK::Version 3.4 Updated on 30/9/2015"));
    EXPECT_TRUE(logged("Acount type complete"));
    for (const std::string& line : logLines()) {
        EXPECT_FALSE(line.starts_with("URL is: ") || line.starts_with("WWW Ok!: ") || line == "Successfully Read::::")
            << line;
    }
}

// A reply can fail by its HTTP status or by its content. The second and third cases arrive with
// status 200 and are refused for containing "site-info", the third even though a valid encrypted
// document stands in front of it.
TEST_F(NetworkFetch, FailedFetchesReachTheDelegateAsFailures) {
    struct Case {
        const char* path;
        std::string body;
        int status;
        const char* error;
        const char* logLine;
    };
    readLocalDocument();
    const Case cases[] = {
        {"/missing.txt", "gone", 404, "404 Not Found", "WWW Error: 404 Not Found"},
        {"/site.txt", "<html>site-info</html>", 200, "No Ad File Found", nullptr},
        {"/doc.txt", encrypted(localDocument()) + "<!-- site-info -->", 200, "No Ad File Found", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        serve(c.path, c.body, c.status);
        delegate_->failures.clear();
        // The account address is replaced directly, without reading the local document again. This
        // works because a failure leaves the kind at AGlobal and the counter at 1, so each case
        // starts from the same state.
        H::AUR = url(c.path);
        auto handler = startFetch();
        ASSERT_TRUE(runUntil([&] { return outcomeDelivered(); }));
        EXPECT_EQ(delegate_->failures, std::vector<std::string>{c.error});
        EXPECT_EQ(H::isadIDS_loadcounter, 1);
        EXPECT_EQ(DocumentKind::xmltype, XML::AGlobal);
        if (c.logLine) {
            EXPECT_TRUE(logged(c.logLine));
        }
        EXPECT_TRUE(H::PackageA.empty());
    }
}

// Each body is a good account document; what refuses it is its address or its size, before decoding.
TEST_F(NetworkFetch, DocumentsFromAFileUrlOrAboveTheSizeLimitAreRefused) {
    struct Case {
        const char* what;
        std::string url;
        const char* error;
        std::string logLine;  // the start of a line of the log
    };
    readLocalDocument();
    const std::string plain = document(with(localDocument(), {{"PackageA", "http://cdn/i/com.maker.x.png"}}));
    const std::string file = (privateDir_ / "account.txt").string();
    // The file exists and holds a document that would decode, so the refusal in the first case
    // must come from the address scheme and not from a failed read.
    ASSERT_TRUE(qel::Files::writeText(file, StringCipher::Encrypt(plain, AGameUtils::Cipher_Passwords)));
    // Three quarters of the limit in a comment: its Base64 is just above the limit.
    const std::string padding = "<!--" + std::string(DocumentLimit::kMaxBytes / 4 * 3, 'p') + "-->";
    // The filler is 4194304 / 4 * 3 = 3145728 bytes. Base64 turns 3 bytes into 4, which gives
    // 4194304 again, and the document itself pushes the result over the limit.
    const std::string big = StringCipher::Encrypt(plain + padding, AGameUtils::Cipher_Passwords);
    ASSERT_GT(big.size(), DocumentLimit::kMaxBytes);
    // Keeps the reply within 64 KiB of the limit, so the case tests the boundary and not just a
    // huge body.
    ASSERT_LT(big.size(), DocumentLimit::kMaxBytes + 65536);
    serve("/big.txt", big);
    const Case cases[] = {
        {"file URL", "file://" + file, qel::HttpPolicy::kRefusedAddressError,
         "address refused (only http and https are fetched): file://" + file},
        {"too large", url("/big.txt"), DocumentLimit::kTooLargeError,
         "configuration document refused: " + std::to_string(big.size()) + " bytes is above the limit of 4194304 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delegate_->failures.clear();
        H::AUR = c.url;
        startFetch();
        ASSERT_TRUE(runUntil([&] { return outcomeDelivered(); }));
        EXPECT_EQ(delegate_->failures, std::vector<std::string>{c.error});
        EXPECT_EQ(H::isadIDS_loadcounter, 1);
        EXPECT_EQ(DocumentKind::xmltype, XML::AGlobal);
        EXPECT_TRUE(H::PackageA.empty());
        bool lineLogged = false;
        // Only the start of a line is compared, so the log may add further text after the expected
        // part.
        for (const std::string& line : logLines()) lineLogged |= line.starts_with(c.logLine);
        EXPECT_TRUE(lineLogged);
    }
}

// The limit is inclusive: 4194304 bytes pass and 4194305 do not.
TEST(DocumentLimit, TheLimitItselfIsAccepted) {
    EXPECT_TRUE(DocumentLimit::accepts(DocumentLimit::kMaxBytes, "at the limit"));
    EXPECT_FALSE(DocumentLimit::accepts(DocumentLimit::kMaxBytes + 1, "one byte above"));
}

TEST_F(NetworkFetch, UndecryptableDocumentIsLoggedAndLeavesTheKind) {
    readLocalDocument();
    // The server answers with status 200, so the fetch succeeds and the delegate gets a success.
    // What fails is the decoding inside H::init.
    serve("/account.txt", "bm90IGFuIGVuY3J5cHRlZCB0ZXh0");
    startFetch();
    ASSERT_TRUE(runUntil([&] { return outcomeDelivered(); }));
    EXPECT_EQ(H::isadIDS_loadcounter, 2);
    // The document counts as read although nothing could be parsed from it. The kind stays at
    // AGlobal because only a finished account parse moves it on to Global.
    EXPECT_TRUE(H::isDataRead);
    EXPECT_EQ(DocumentKind::xmltype, XML::AGlobal);
    EXPECT_FALSE(logged("Successfully Read::::"));
    bool errorLogged = false;
    for (const std::string& line : logLines()) errorLogged |= line.starts_with("configuration: not well-formed XML");
    EXPECT_TRUE(errorLogged);
}

TEST_F(NetworkFetch, NoNetworkAtSetConfigHaltsTheSdk) {
    readLocalDocument();
    qel::Reachability::setOverride(qel::NetworkReachability::NotReachable);
    int hidden = 0;
    SdkHooks::hideSplashHomeAdPanel = [&] { ++hidden; };
    auto handler = startFetch(true);
    // The hook captures a local counter by reference, so it is removed before that counter goes
    // out of scope.
    SdkHooks::hideSplashHomeAdPanel = nullptr;
    EXPECT_TRUE(H::HaltEverything);
    // The debug switch is applied even though the SDK halts, while the empty url below shows that
    // the halt comes before an address is chosen.
    EXPECT_TRUE(UtilsQelSdk::isDebugOn);
    EXPECT_EQ(H::isadIDS_loadcounter, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(logged("QEL SDK::Internet not Available. Dont Expect any ads."));
    EXPECT_EQ(handler->url, "") << "no location chosen";
    EXPECT_EQ(qel::Timeline::global().count("http"), 0u);

    // Outcomes are ignored while halted.
    H::init(encrypted(localDocument()));
    // Both forms of outcome are tried, a good document and a failure, and neither may change the
    // counter or the kind once HaltEverything is set.
    H::init(std::nullopt);
    EXPECT_EQ(H::isadIDS_loadcounter, 1);
    EXPECT_EQ(DocumentKind::xmltype, XML::AGlobal);
}

TEST_F(NetworkFetch, NoNetworkWhenSendingMeansNoOutcomeAtAll) {
    readLocalDocument();
    // The handler is used directly, without setConfig, so the SDK is not halted and the check made
    // when sending is the one under test. The network is dropped only after seturl has chosen the
    // address.
    NetworkHandler handler(delegate_);
    handler.seturl();
    qel::Reachability::setOverride(qel::NetworkReachability::NotReachable);
    handler.Package("ignored");
    harness.runFrames(10);
    EXPECT_TRUE(logged("Internet Not Available..."));
    EXPECT_EQ(qel::Timeline::global().count("http"), 0u);
    // The delegate hears neither success nor failure in this case, so code that waits for an
    // outcome needs another way to go on.
    EXPECT_FALSE(outcomeDelivered());
}

TEST_F(NetworkFetch, HaltedSdkIgnoresALateSuccess) {
    readLocalDocument();
    server_.Get("/account.txt", [doc = encrypted(localDocument())](const httplib::Request&, httplib::Response& res) {
        // The delay keeps the answer back until the second configuration below has halted the SDK.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content(doc, "text/plain");
    });
    startFetch();
    // The network drops and the SDK is configured again before the answer arrives.
    qel::Reachability::setOverride(qel::NetworkReachability::NotReachable);
    // This fetch sends nothing because the network is gone. The single success counted below
    // therefore belongs to the first request: it still reaches the delegate, and H::init then
    // ignores it.
    auto second = startFetch();
    ASSERT_TRUE(runUntil([&] { return outcomeDelivered(); }));
    EXPECT_EQ(delegate_->successes.size(), 1u);
    EXPECT_EQ(H::isadIDS_loadcounter, 1);
    EXPECT_EQ(DocumentKind::xmltype, XML::AGlobal);
    EXPECT_TRUE(H::PackageA.empty());
}

TEST_F(NetworkFetch, OutcomeIsDroppedWhenTheDelegateIsDestroyed) {
    readLocalDocument();
    server_.Get("/account.txt", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        res.set_content("late", "text/plain");
    });
    startFetch();
    harness.engine().destroy(delegate_->gameObject());
    // The pointer is dangling once the game object is destroyed. The wait below therefore uses the
    // number of pending requests, because outcomeDelivered would read through it.
    delegate_ = nullptr;
    EXPECT_TRUE(runUntil([] { return qel::Http::pendingCount() == 0; }));
    // A few more frames give a late delivery the chance to show up. Debug mode is on, so an
    // accepted answer would have written the line ruled out below.
    harness.runFrames(5);
    EXPECT_FALSE(logged("WWW Ok!: late"));
}

TEST_F(NetworkFetch, SeturlPicksTheLocationBySourceKind) {
    H::UR = "global-url";
    H::AUR = "account-url";
    // No delegate is needed because seturl only picks an address and nothing is sent.
    NetworkHandler handler(nullptr);
    handler.url = "before";
    DocumentKind::xmltype = XML::Local;
    handler.seturl();
    // The Local kind leaves the address untouched and does not clear it, which the preset text
    // makes visible.
    EXPECT_EQ(handler.url, "before");
    DocumentKind::xmltype = XML::AGlobal;
    handler.seturl();
    EXPECT_EQ(handler.url, "account-url");
    DocumentKind::xmltype = XML::Global;
    handler.seturl();
    EXPECT_EQ(handler.url, "global-url");
}

TEST_F(NetworkFetch, AccountDocumentIsOneShotAndGlobalDocumentsAreAlwaysAccepted) {
    readLocalDocument();
    UtilsQelSdk::isDebugOn = true;
    // Called directly, H::init lets the error reach its caller. The read flag is already set when
    // it throws, so the one chance for an account document is used up even by a bad one.
    EXPECT_THROW(H::init(std::string("undecryptable")), ConfigError);
    EXPECT_TRUE(H::isDataRead);

    H::init(encrypted(with(localDocument(), {{"PackageA", "http://cdn/i/com.maker.late.png"}})));
    EXPECT_TRUE(logged("Data Already Set..."));
    EXPECT_TRUE(H::PackageA.empty());
    EXPECT_EQ(DocumentKind::xmltype, XML::AGlobal);

    // The kind is set by hand because no account document was parsed to move it on. The read flag
    // is still set and does not hold back global documents.
    DocumentKind::xmltype = XML::Global;
    H::init(encrypted(with(localDocument(), {{"GpAdOrder", "admob"}})));
    H::init(encrypted(with(localDocument(), {{"GpAdOrder", "unityad"}})));
    EXPECT_EQ(analytics("flurry", "OnlineGame XML Available"), 2u);
    // Replacing an order moves its placement to the end of the store, so placement 8 in last
    // position shows that it was the last one rewritten.
    EXPECT_EQ(H::ni.idnetowrk.adnetwork.back().mp_id, 8);
    bool unity = false;
    // Looks for the second document's value, since the later global document has to replace the
    // order given by the earlier one.
    for (const ADNetwork& e : H::ni.idnetowrk.adnetwork) unity |= e.mp_id == 1 && e.network_adname == "unityad";
    EXPECT_TRUE(unity);
}

// Uses a document that cannot be decoded because error messages are a likely place for the pass
// phrase to slip out. Searching the JSON form of each recorded event covers its fields as well as
// its name.
TEST_F(NetworkFetch, ThePassPhraseNeverReachesTheTimeline) {
    readLocalDocument();
    serve("/account.txt", "bm90IGFuIGVuY3J5cHRlZCB0ZXh0");
    startFetch();
    ASSERT_TRUE(runUntil([&] { return outcomeDelivered(); }));
    for (const qel::TimelineEvent& e : qel::Timeline::global().events())
        EXPECT_EQ(e.toJson().find(AGameUtils::Cipher_Passwords), std::string::npos) << e.toJson();
}

}  // namespace
