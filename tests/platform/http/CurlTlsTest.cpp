/*
 * Fetches a page over HTTPS from a loopback server that uses a certificate made in the process, to
 * see which certificates CurlTransport accepts. SetUp starts the server and writes two PEM files,
 * one with the server's certificate and one with an unrelated certificate. fetch() then picks the
 * trusted file and the host name, and the tests vary one of these at a time. Http keeps static
 * state, so it is reset both before and after each test.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "HttpTestSupport.h"
#include "platform/http/CurlTransport.h"
#include "platform/http/Http.h"

using qel::CurlTransport;
using qel::Http;

namespace {

// A self-signed certificate for IP 127.0.0.1, made fresh for the test run.
struct SelfSigned {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;

    SelfSigned() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        // The field counts from zero, so 2 means X.509 version 3, the version that allows the
        // extensions added below.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // The validity starts an hour back, so the certificate is already valid when the server
        // presents it a moment later.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // The issuer is a copy of the subject, so this has to come after the name is filled in.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // The alternative name is what the requested IP address is matched against. CA:TRUE lets
        // the certificate act as its own trust anchor when a PEM file lists it.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(cert, ext, -1);
            // X509_add_ext stored a copy, so this one is still ours to free.
            X509_EXTENSION_free(ext);
        }
        // The signature covers the fields set above, so signing comes last; a later change would
        // invalidate it.
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }

    void writePem(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "w");
        PEM_write_X509(f, cert);
        std::fclose(f);
    }
};

class CurlTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Http::resetStatics();
        ASSERT_TRUE(tls.key && tls.cert);
        server = std::make_unique<httplib::SSLServer>(tls.cert, tls.key);
        ASSERT_TRUE(server->is_valid());
        server->set_keep_alive_timeout(1);
        server->Get("/secret", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        // The port is bound before the thread starts, so its number is known here without waiting
        // for the other thread.
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        // Waits at most 500 x 10 ms = 5 seconds for the server to come up.
        for (int i = 0; i < 500 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The process id keeps test runs side by side from overwriting each other's files.
        const auto temp = std::filesystem::temp_directory_path() / ("qel-tls-" + std::to_string(getpid()));
        caFile = temp.string() + ".pem";
        tls.writePem(caFile);
        // A trust store of the test's own that lacks the server's certificate: the system's may be absent.
        otherCaFile = temp.string() + "-other.pem";
        // It has the same subject and address as the server's certificate but a key of its own, so
        // a refusal must come from the signature or key and not from a differing name.
        SelfSigned().writePem(otherCaFile);
    }
    void TearDown() override {
        Http::resetStatics();
        // listen_after_bind() returns only once the server is stopped, so joining first would
        // hang.
        server->stop();
        thread.join();
        std::filesystem::remove(caFile);
        std::filesystem::remove(otherCaFile);
    }

    // Installs a new transport on each call, because the trusted file is fixed when the transport
    // is made.
    std::shared_ptr<qel::HttpRequest> fetch(const std::string& host, const std::string& ca) {
        CurlTransport::Options options;
        options.caInfo = ca;
        Http::setTransport(std::make_unique<CurlTransport>(options));
        auto r = Http::get("https://" + host + ":" + std::to_string(port) + "/secret");
        EXPECT_TRUE(qeltest::pumpUntilDone(r));
        return r;
    }

    SelfSigned tls;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = -1;
    std::string caFile;
    std::string otherCaFile;
};

TEST_F(CurlTlsTest, UntrustedCertificateIsRefused) {
    auto r = fetch("127.0.0.1", otherCaFile);
    EXPECT_EQ(r->error(), "SSL peer certificate or SSH remote key was not OK");
    // No part of the answer may reach the caller when the handshake is refused.
    EXPECT_TRUE(r->bytes().empty());
}

TEST_F(CurlTlsTest, TrustedCertificateForTheRightHostIsAccepted) {
    auto r = fetch("127.0.0.1", caFile);
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->text(), "ok");
}

TEST_F(CurlTlsTest, TrustedCertificateForAnotherHostIsRefused) {
    // localhost reaches the same loopback server, but the certificate names only 127.0.0.1.
    auto r = fetch("localhost", caFile);
    EXPECT_EQ(r->error(), "SSL peer certificate or SSH remote key was not OK");
    EXPECT_TRUE(r->bytes().empty());
}

}  // namespace
