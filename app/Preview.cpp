/*
 * Asks a preview server which hosts it serves and builds a transport that sends those hosts to it.
 * connect() checks the address and the authority file, polls a single request until it completes
 * or a deadline passes, and throws on failure; connectIfAsked() turns that into a message and
 * false. The Preview then carries the answer to transport(), and waitForTransfers() blocks its
 * caller while requests run.
 */
#include "app/Preview.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/GameOptions.h"
#include "platform/http/CurlTransport.h"

namespace app {

namespace {

// Longer than the request's own 10 s limit below, so that a stalled request can end with its own
// error first.
constexpr auto kAskLimit = std::chrono::seconds(15);
constexpr auto kTransferLimit = std::chrono::seconds(30);

}  // namespace

Preview Preview::connect(const std::string& url, const std::string& authorityFile) {
    // https://127.0.0.1:PORT or https://localhost:PORT, with nothing after but a "/".
    std::string rest = url.starts_with("https://") ? url.substr(8) : "";
    while (rest.ends_with('/')) rest.pop_back();
    const std::size_t colon = rest.rfind(':');
    const std::string host = colon == std::string::npos ? "" : rest.substr(0, colon);
    const std::string port = colon == std::string::npos ? "" : rest.substr(colon + 1);
    // The digit and length tests come before std::stoi, so it cannot throw on text or overflow.
    if ((host != "127.0.0.1" && host != "localhost") || port.empty() ||
        port.find_first_not_of("0123456789") != std::string::npos || port.size() > 5 || std::stoi(port) == 0 || std::stoi(port) > 65535)
        throw std::runtime_error("--preview " + url + ": expected https://127.0.0.1:PORT, the address qel-ads serve prints");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(authorityFile, ec))
        throw std::runtime_error("--preview-ca " + authorityFile + ": no such file (qel-ads serve writes it and prints its name)");

    Preview p;
    // "localhost" is also redirected to this numeric address.
    p.connectTo_ = "127.0.0.1:" + port;
    p.authority_ = std::filesystem::absolute(authorityFile).string();
    qel::CurlTransport::Options options;
    options.caInfo = p.authority_;
    options.connectTimeoutMs = 5000;
    options.totalTimeoutMs = 10000;
    qel::CurlTransport ask(options);
    ask.start(1, "https://" + host + ":" + port + "/.qel-preview/hosts");
    std::vector<qel::HttpTransport::Completion> done;
    const auto deadline = std::chrono::steady_clock::now() + kAskLimit;
    while (done.empty() && std::chrono::steady_clock::now() < deadline) {
        ask.collect(done);
        if (done.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (done.empty()) throw std::runtime_error("--preview " + url + ": the server did not answer");
    const qel::HttpResult& r = done.front().result;
    if (!r.error.empty()) throw std::runtime_error("--preview " + url + ": " + r.error);
    try {
        const auto j = nlohmann::json::parse(r.bytes.begin(), r.bytes.end());
        p.hosts_ = j.at("hosts").get<std::vector<std::string>>();
    } catch (const std::exception&) {
        throw std::runtime_error("--preview " + url + ": not a preview server (no list of hosts at /.qel-preview/hosts)");
    }
    if (p.hosts_.empty()) throw std::runtime_error("--preview " + url + ": the server serves no host");
    return p;
}

// Asking for no preview is a success that leaves `preview` empty.
bool Preview::connectIfAsked(const GameOptions& options, std::optional<Preview>& preview) {
    if (options.previewUrl.empty()) return true;
    try {
        preview = connect(options.previewUrl, options.previewCa);
        return true;
    } catch (const std::exception& e) {
        std::cerr << "qel-game: " << e.what() << "\n";
        return false;
    }
}

std::unique_ptr<qel::CurlTransport> Preview::transport() const {
    qel::CurlTransport::Options options;
    options.redirect = qel::CurlTransport::Options::Redirect{hosts_, connectTo_, authority_};
    return std::make_unique<qel::CurlTransport>(options);
}

void Preview::waitForTransfers(const qel::CurlTransport& transport) {
    const auto deadline = std::chrono::steady_clock::now() + kTransferLimit;
    // At the limit the wait just ends; the transfers are not cancelled.
    while (transport.running() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
}

}  // namespace app
