// qel-ads publish and serve, and qel-game --preview: the published folder holds every document and
// picture at the place its address names, refusing documents with errors and addresses that are no
// place; the server answers each host from its folder over HTTPS with a test authority of its own,
// trusted by the preview for those hosts alone; and the built-in launch runs over real TLS against it.

#include <gtest/gtest.h>
#include <httplib.h>

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/ads/AdsTool.h"
#include "app/ads/PreviewServer.h"
#include "app/ads/Publisher.h"
#include "app/ads/TextOut.h"
#include "platform/files/Files.h"
#include "platform/http/CurlTransport.h"
#include "sdk/AGameUtils.h"
#include "sdk/StringCipher.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kSource = std::string(QEL_SOURCE_DIR) + "/assets/";

int ads(const std::vector<std::string>& args, std::string* err = nullptr) {
    std::ostringstream out, errors;
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* oldErr = std::cerr.rdbuf(errors.rdbuf());
    const int status = adstool::runAdsTool(args);
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    if (err) *err = errors.str();
    return status;
}

// One GET through a libcurl transport; the error text ("" when it answered).
std::string get(qel::CurlTransport& transport, const std::string& url, std::string* body = nullptr) {
    transport.start(1, url);
    std::vector<qel::HttpTransport::Completion> done;
    for (int i = 0; i < 10000 && done.empty(); ++i) {
        transport.collect(done);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (done.empty()) return "no answer";
    if (body) body->assign(done[0].result.bytes.begin(), done[0].result.bytes.end());
    return done[0].result.error;
}

TEST(Publish, AnAddressIsAPlaceInTheFolderOrRefused) {
    struct Case {
        const char* address;
        const char* place;  // "" refused
    } cases[] = {
        {"https://ads.qelgames.example/QTS1/GlobalDetails.txt", "ads.qelgames.example/QTS1/GlobalDetails.txt"},
        {"http://CDN.Example:8080/icons/a.png", "cdn.example/icons/a.png"},
        {"https://cdn.example/icons/../../etc/passwd", ""},
        {"https://cdn.example/icons/./a.png", ""},
        {"https://cdn.example//a.png", ""},
        {"https://cdn.example/a.png?size=2", ""},
        {"https://cdn.example/", ""},
        {"https://../a.png", ""},
        {"ftp://cdn.example/a.png", ""},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(adstool::Publisher::placeOf(c.address, why), c.place) << c.address;
        if (!*c.place) {
            EXPECT_FALSE(why.empty()) << c.address;
        }
    }
}

TEST(Publish, LaysOutTheServerOfTheDocumentsAndRefusesWhatTheGameWouldRefuse) {
    const qeltest::ScratchDir dir("qel-publish");
    ASSERT_EQ(ads({"publish", "--global", kSource + "server/GlobalDetails.xml", "--out", dir / "site"}), 0);
    const json manifest = json::parse(qel::Files::readText(dir / "site/published.json").value());
    EXPECT_EQ(manifest["hosts"], json::parse(R"(["ads.qelgames.example", "cdn.qelgames.example"])"));
    // Both documents, ten icons, two GIFs and the full-screen picture.
    EXPECT_EQ(manifest["files"].size(), 15u);
    const std::string global = qel::Files::readText(dir / "site/ads.qelgames.example/QTS1/GlobalDetails.txt").value();
    EXPECT_EQ(EncryptStringSample::StringCipher::Decrypt(global, AGameUtils::Cipher_Passwords),
              qel::Files::readText(kSource + "server/GlobalDetails.xml").value());
    EXPECT_EQ(qel::Files::readBytes(dir / "site/cdn.qelgames.example/full/com.qelgames.racing.jpg"),
              qel::Files::readBytes(kSource + "server/com.qelgames.racing.jpg"));

    // A document the game rejects, and one whose picture lives outside every folder, are not published.
    std::string broken = qel::Files::readText(kSource + "server/GlobalDetails.xml").value();
    broken.replace(broken.find("ADMobFill="), 10, "XDMobFill=");
    ASSERT_TRUE(qel::Files::writeText(dir / "broken.xml", broken));
    std::string escaping = qel::Files::readText(kSource + "server/GlobalDetails.xml").value();
    escaping.replace(escaping.find("https://cdn.qelgames.example/full/"), 34, "https://cdn.qelgames.example/../../");
    ASSERT_TRUE(qel::Files::writeText(dir / "escaping.xml", escaping));
    for (const auto& [doc, says] : {std::pair{"broken.xml", "required attribute `ADMobFill`"}, {"escaping.xml", "cannot be published"}}) {
        std::string err;
        EXPECT_EQ(ads({"publish", "--global", dir / doc, "--out", dir / ("out-" + std::string(doc))}, &err), 1) << doc;
        EXPECT_NE(err.find(says), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(dir.path() / ("out-" + std::string(doc)) / "published.json"));
    }
    EXPECT_EQ(ads({"publish", "--out", dir / "site"}), 2) << "a folder already written";
}

class Serve : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ads({"publish", "--out", dir_ / "site"}), 0);
        server_ = std::make_unique<adstool::PreviewServer>(dir_ / "site", 0);
        std::string error;
        ASSERT_TRUE(server_->writeAuthority(dir_ / "ca.pem", error)) << error;
        server_->start();
    }
    qeltest::ScratchDir dir_{"qel-serve"};
    std::unique_ptr<adstool::PreviewServer> server_;
};

// The preview's trust: the server's authority, given, for the served hosts; nothing for a client
// without it; other hosts are not sent to the server. The authority itself is constrained to the
// served names and the loopback address.
TEST_F(Serve, TheTestAuthorityIsTrustedForTheServedHostsAlone) {
    const std::string port = std::to_string(server_->port());
    qel::CurlTransport::Options trusting;
    trusting.caInfo = dir_ / "ca.pem";
    qel::CurlTransport asking(trusting);
    std::string body;
    EXPECT_EQ(get(asking, server_->url() + "/.qel-preview/hosts", &body), "");
    EXPECT_EQ(json::parse(body)["hosts"], json::parse(R"(["ads.qelgames.example", "cdn.qelgames.example"])"));

    qel::CurlTransport stranger;
    EXPECT_NE(get(stranger, server_->url() + "/.qel-preview/hosts"), "") << "a client that does not trust the authority";

    qel::CurlTransport::Options preview;
    preview.redirect = qel::CurlTransport::Options::Redirect{server_->hosts(), "127.0.0.1:" + port, dir_ / "ca.pem"};
    qel::CurlTransport game(preview);
    EXPECT_EQ(get(game, "https://ads.qelgames.example/QTS1/GlobalDetails.txt", &body), "");
    EXPECT_EQ(body, qel::Files::readText(dir_ / "site/ads.qelgames.example/QTS1/GlobalDetails.txt").value());
    EXPECT_EQ(get(game, "https://cdn.qelgames.example/icons/no-such.png"), "404 Not Found");
    EXPECT_EQ(get(game, "https://cdn.qelgames.example/../site/published.json"), "404 Not Found");
    // A host the server does not serve goes where it would (here: nowhere), not to the server.
    const std::string elsewhere = get(game, "https://elsewhere.example/QTS1/GlobalDetails.txt");
    EXPECT_NE(elsewhere, "");
    EXPECT_NE(elsewhere, "404 Not Found");

    BIO* bio = BIO_new_mem_buf(server_->authorityPem().data(), static_cast<int>(server_->authorityPem().size()));
    X509* ca = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    ASSERT_NE(ca, nullptr);
    auto* constraints = static_cast<NAME_CONSTRAINTS*>(X509_get_ext_d2i(ca, NID_name_constraints, nullptr, nullptr));
    ASSERT_NE(constraints, nullptr);
    EXPECT_EQ(sk_GENERAL_SUBTREE_num(constraints->permittedSubtrees), 4);  // two hosts, localhost, 127.0.0.1
    NAME_CONSTRAINTS_free(constraints);
    X509_free(ca);
}

// The web build's page maps the maker's hosts to URL/HOST/PATH (?hosts=URL): asked by its own address,
// the server answers a host's files by path, and lets a page served on this machine (and only such a
// page) read them across origins.
TEST_F(Serve, HostsByPathForThePageReadableAcrossOriginsFromThisMachineOnly) {
    httplib::SSLClient client("127.0.0.1", server_->port());
    client.set_ca_cert_path((dir_ / "ca.pem").c_str());
    client.enable_server_certificate_verification(true);
    const std::string global = qel::Files::readText(dir_ / "site/ads.qelgames.example/QTS1/GlobalDetails.txt").value();
    struct Case {
        const char* path;
        const char* origin;
        int status;
        const char* allowed;  // the Access-Control-Allow-Origin answered, "" none
    } cases[] = {
        {"/ads.qelgames.example/QTS1/GlobalDetails.txt", "http://localhost:8080", 200, "http://localhost:8080"},
        {"/ads.qelgames.example/QTS1/GlobalDetails.txt", "http://127.0.0.1:41234", 200, "http://127.0.0.1:41234"},
        {"/ads.qelgames.example/QTS1/GlobalDetails.txt", "https://[::1]", 200, "https://[::1]"},
        {"/ads.qelgames.example/QTS1/GlobalDetails.txt", "https://example.com", 200, ""},
        {"/ads.qelgames.example/QTS1/GlobalDetails.txt", "http://localhost.example.com", 200, ""},
        {"/ads.qelgames.example/QTS1/GlobalDetails.txt", "null", 200, ""},
        {"/ads.qelgames.example/QTS1/GlobalDetails.txt", "", 200, ""},
        {"/ads.qelgames.example/../site-ca.pem", "http://localhost:8080", 404, "http://localhost:8080"},
        {"/elsewhere.example/QTS1/GlobalDetails.txt", "", 404, ""},
        {"/ads.qelgames.example", "", 404, ""},
        {"/published.json", "", 404, ""},
    };
    for (const Case& c : cases) {
        httplib::Headers headers;
        if (*c.origin) headers.emplace("Origin", c.origin);
        const auto res = client.Get(c.path, headers);
        ASSERT_TRUE(res) << c.path << ": " << httplib::to_string(res.error());
        EXPECT_EQ(res->status, c.status) << c.path << " from " << c.origin;
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), c.allowed) << c.path << " from " << c.origin;
        if (c.status == 200) {
            EXPECT_EQ(res->body, global) << c.path;
        }
    }
}

// The built-in launch, headless, over real HTTPS: the account and global documents and every picture
// come from the server, and the SDK reads all three documents.
TEST_F(Serve, TheBuiltInLaunchRunsOverRealHttpsAgainstTheServer) {
    const std::string cmd = adstool::shellQuote(std::string(QEL_BINARY_DIR) + "/bin/qel-game") + " --headless --seconds 45 --preview " +
                            server_->url() + " --preview-ca " + adstool::shellQuote(dir_ / "ca.pem") + " --timeline " +
                            adstool::shellQuote(dir_ / "t.jsonl") + " --log-level off";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(dir_ / "t.jsonl");
    int fetched = 0;
    std::vector<std::string> parsed;
    for (std::string line; std::getline(in, line);) {
        const json e = json::parse(line);
        const std::string url = e.value("url", "");
        if (e["kind"] == "http" && e["op"] == "done" && (url.starts_with("https://ads.") || url.starts_with("https://cdn."))) {
            EXPECT_EQ(e.value("error", ""), "") << url;
            ++fetched;
        }
        const std::string text = e.value("text", "");
        if (text.starts_with("- - - - - Parsing ")) parsed.push_back(text.substr(18, text.find(' ', 18) - 18));
    }
    EXPECT_EQ(fetched, 15);
    EXPECT_EQ(parsed, (std::vector<std::string>{"local", "account", "global"}));
    // Without the server the preview says so and runs nothing.
    server_->stop();
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

}  // namespace
