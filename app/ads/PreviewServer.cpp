/*
 * Serves a folder of host directories over HTTPS on the loopback address, with a certificate
 * authority made afresh for each server object. The constructor does the fallible setup in order:
 * it lists the hosts, makes and signs the authority, signs the server's certificate with it,
 * registers the request handler and binds the port. start then runs the accept loop on a thread of
 * its own, and stop ends and joins it. The host list is fixed at construction, while file contents
 * are read at each request.
 */
#include "app/ads/PreviewServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/files/Files.h"

namespace adstool {

namespace fs = std::filesystem;

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("serve: cannot make the test authority: " + what); }

Key newKey() {
    Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    if (!key) fail("no P-256 key");
    return key;
}

// OpenSSL computes "hash" from the subject's public key and "keyid" from the issuer's key
// identifier. The key must therefore be set first, and the authority must have its own identifier
// before it issues anything. X509_add_ext stores a copy, so the extension is freed here.
void extend(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext || !X509_add_ext(cert, ext, -1)) fail("extension " + value);
    X509_EXTENSION_free(ext);
}

// Fills in serial, validity, key and subject only. The caller still has to set the issuer, add the
// extensions and sign, in that order.
Certificate newCertificate(const std::string& commonName, EVP_PKEY* key, long days) {
    Certificate cert(X509_new(), &X509_free);
    unsigned char serial[16];
    if (!cert || RAND_bytes(serial, sizeof serial) != 1) fail("no certificate");
    // Keeps the serial below 2^127, so its DER form needs no extra leading zero byte.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // The version field counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    // Valid from an hour ago, so a client whose clock runs slightly behind does not find the
    // certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * 86400);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("qel-ads serve"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    return cert;
}

// Accepts lower-case names with a dot in them: ads.example.com passes, localhost and
// Ads.example.com do not. The handler lower-cases the Host header before comparing, so an
// upper-case folder could not be matched. The character set also keeps commas and colons out of
// the extension texts built from these names, where they are separators.
bool hostName(const std::string& s) {
    return !s.empty() && s.size() < 254 && s.find('.') != std::string::npos && s.front() != '.' && s.front() != '-' &&
           s.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") == std::string::npos && s.find("..") == std::string::npos;
}

const char* contentType(const fs::path& p) {
    const std::string ext = p.extension().string();
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".gif") return "image/gif";
    if (ext == ".json") return "application/json";
    if (ext == ".txt" || ext == ".xml") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

// http(s)://localhost, 127.0.0.1 or [::1], with or without a port: a page served on this machine.
bool loopbackOrigin(std::string_view origin) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (!origin.starts_with(scheme)) continue;
        std::string_view host = origin.substr(scheme.size());
        const auto colon = host.rfind(':');
        const std::string_view port = colon == std::string_view::npos ? "" : host.substr(colon + 1);
        if (!port.empty() && port.find_first_not_of("0123456789") == std::string_view::npos) host = host.substr(0, colon);
        return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
    }
    return false;
}

}  // namespace

struct PreviewServer::Impl {
    std::string folder;
    std::vector<std::string> hosts;
    Key caKey{nullptr, &EVP_PKEY_free}, serverKey{nullptr, &EVP_PKEY_free};
    Certificate ca{nullptr, &X509_free}, server{nullptr, &X509_free};
    std::string caPem;
    std::unique_ptr<httplib::SSLServer> http;
    int port = 0;
    // Destroying a std::thread that is still joinable ends the process, so stop has to join it
    // before Impl goes away; the destructor sees to that.
    std::thread thread;
};

// is_directory follows links, so links are excluded separately. A folder that cannot be opened
// gives an empty list, which the constructor refuses. Sorting makes the result independent of
// directory order, and with it the first host, which names the server's certificate.
std::vector<std::string> PreviewServer::hostsIn(const std::string& folder) {
    std::vector<std::string> hosts;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_directory(ec) && !e.is_symlink(ec) && hostName(e.path().filename().string())) hosts.push_back(e.path().filename().string());
    std::sort(hosts.begin(), hosts.end());
    return hosts;
}

PreviewServer::PreviewServer(const std::string& folder, int port) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    std::error_code ec;
    // The handler compares resolved file paths with this folder as a text prefix, so it must be
    // free of links and relative parts itself.
    m.folder = fs::canonical(folder, ec).string();
    if (ec) throw std::runtime_error("serve: " + folder + ": " + ec.message());
    m.hosts = hostsIn(m.folder);
    if (m.hosts.empty()) throw std::runtime_error("serve: " + folder + " holds no host folder (lay one out with qel-ads publish)");

    // The authority: a CA for the served hosts and the loopback address only.
    m.caKey = newKey();
    m.ca = newCertificate("qel-ads serve test authority", m.caKey.get(), 30);
    // Issuer and subject are the same name: the authority signs itself.
    X509_set_issuer_name(m.ca.get(), X509_get_subject_name(m.ca.get()));
    // pathlen:0 lets this authority issue end certificates but no further authority.
    extend(m.ca.get(), m.ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    extend(m.ca.get(), m.ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    extend(m.ca.get(), m.ca.get(), NID_subject_key_identifier, "hash");
    std::string permitted = "critical";
    for (const auto& h : m.hosts) permitted += ",permitted;DNS:" + h;
    permitted += ",permitted;DNS:localhost,permitted;IP:127.0.0.1/255.255.255.255";
    extend(m.ca.get(), m.ca.get(), NID_name_constraints, permitted);
    // The signature covers the extensions, so nothing may be added to the certificate after this.
    if (!X509_sign(m.ca.get(), m.caKey.get(), EVP_sha256())) fail("cannot sign the authority");

    // The server's certificate: every host, and the loopback address the preview asks first.
    m.serverKey = newKey();
    m.server = newCertificate(m.hosts.front(), m.serverKey.get(), 30);
    X509_set_issuer_name(m.server.get(), X509_get_subject_name(m.ca.get()));
    std::string names;
    // Clients check the requested name against this list, so each host has to appear in it; the
    // common name alone is not enough.
    for (const auto& h : m.hosts) names += (names.empty() ? "" : ",") + std::string("DNS:") + h;
    names += ",DNS:localhost,IP:127.0.0.1";
    extend(m.server.get(), m.ca.get(), NID_subject_alt_name, names);
    extend(m.server.get(), m.ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    extend(m.server.get(), m.ca.get(), NID_key_usage, "critical,digitalSignature");
    extend(m.server.get(), m.ca.get(), NID_ext_key_usage, "serverAuth");
    extend(m.server.get(), m.ca.get(), NID_authority_key_identifier, "keyid");
    if (!X509_sign(m.server.get(), m.caKey.get(), EVP_sha256())) fail("cannot sign the server's certificate");

    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, m.ca.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The bytes belong to the BIO, so they are copied before it is freed.
    m.caPem.assign(data, static_cast<std::size_t>(size));
    BIO_free(bio);

    m.http = std::make_unique<httplib::SSLServer>(m.server.get(), m.serverKey.get());
    if (!m.http->is_valid()) throw std::runtime_error("serve: the TLS server cannot be set up");
    // The handler runs on the server's worker threads. It captures its own constant copies and so
    // needs neither a lock nor the Impl object.
    const std::string root = m.folder;
    const std::vector<std::string> hosts = m.hosts;
    m.http->Get(R"(/.*)", [root, hosts](const httplib::Request& req, httplib::Response& res) {
        // A page on this machine (the game's web build, ?hosts=) reads the files across origins; no other
        // site the maker has open reads an unpublished configuration.
        if (const std::string origin = req.get_header_value("Origin"); loopbackOrigin(origin)) {
            // Names the one asking origin instead of a wildcard; Vary tells caches that the answer
            // depends on it.
            res.set_header("Access-Control-Allow-Origin", origin);
            res.set_header("Vary", "Origin");
        }
        // Answered before the Host header is looked at, so a client can ask for the list under
        // whichever name it reached the server.
        if (req.path == "/.qel-preview/hosts") {
            res.set_content(nlohmann::json{{"hosts", hosts}}.dump(), "application/json");
            return;
        }
        std::string host = req.get_header_value("Host");
        // Cuts the port: ads.example.com:8443 becomes ads.example.com. A bracketed IPv6 address is
        // left whole, since its own colons would mislead the search.
        if (const auto colon = host.rfind(':'); colon != std::string::npos && host.find(']') == std::string::npos) host = host.substr(0, colon);
        std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::string path = req.path;
        // Asked as the server itself (its address, localhost): /HOST/PATH, the published folder's layout.
        if (host == "127.0.0.1" || host == "localhost") {
            // /ads.example.com/a/b.json becomes host ads.example.com and path /a/b.json. With the
            // host alone the path is "/", which names the folder and ends as 404. The route's
            // pattern guarantees a leading slash, so substr(1) stays in range.
            const std::size_t slash = path.find('/', 1);
            host = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
            path = slash == std::string::npos ? "/" : path.substr(slash);
        }
        if (std::find(hosts.begin(), hosts.end(), host) == hosts.end()) {
            res.status = 404;
            res.set_content("no such host here\n", "text/plain");
            return;
        }
        // Only files of that host's folder; a path that leaves it is no file.
        const fs::path base = fs::path(root) / host;
        std::error_code ec;
        // relative_path drops the leading slash; joined as an absolute path it would replace the
        // base. weakly_canonical resolves links and ".." before the prefix check, and accepts a
        // path that does not exist.
        const fs::path file = fs::weakly_canonical(base / fs::path(path).relative_path(), ec);
        // The closing slash keeps a sibling such as ads.example.com.old from matching the prefix
        // ads.example.com.
        const std::string b = base.string() + "/";
        if (ec || !file.string().starts_with(b) || !fs::is_regular_file(file, ec)) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        // A file can still vanish or be unreadable after the check above, which also ends as 404.
        const auto bytes = qel::Files::readText(file.string());
        if (!bytes) {
            res.status = 404;
            return;
        }
        res.set_content(*bytes, contentType(file));
    });
    // Port 0 lets the system choose. Binding here rather than in start means port() and url() are
    // already valid once the constructor returns.
    m.port = port == 0 ? m.http->bind_to_any_port("127.0.0.1") : (m.http->bind_to_port("127.0.0.1", port) ? port : -1);
    if (m.port <= 0) throw std::runtime_error("serve: cannot listen on 127.0.0.1" + (port ? ":" + std::to_string(port) : std::string()));
}

PreviewServer::~PreviewServer() { stop(); }

// Call it once while running: assigning over a thread that is still joinable ends the process.
void PreviewServer::start() {
    impl_->thread = std::thread([this] { impl_->http->listen_after_bind(); });
    // Back once it accepts, so that a stop right after start finds it running.
    for (int i = 0; i < 5000 && !impl_->http->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// After the join the thread is no longer joinable, so the destructor's call following an explicit
// stop does not join twice.
void PreviewServer::stop() {
    if (!impl_ || !impl_->http) return;
    impl_->http->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

// Writes the authority's certificate alone; its private key stays in memory.
bool PreviewServer::writeAuthority(const std::string& path, std::string& error) const {
    return qel::Files::writeText(path, impl_->caPem, &error);
}

const std::string& PreviewServer::authorityPem() const { return impl_->caPem; }
int PreviewServer::port() const { return impl_->port; }
// Uses the address that the certificate lists as an IP entry, so a client that trusts the
// authority accepts it.
std::string PreviewServer::url() const { return "https://127.0.0.1:" + std::to_string(impl_->port); }
const std::vector<std::string>& PreviewServer::hosts() const { return impl_->hosts; }

}  // namespace adstool
