#pragma once
// The real transport: libcurl's multi interface driven by one background thread, for http, https and
// file URLs. TLS peers are verified, redirects are followed up to a limit (to http and https only), and
// every transfer is bounded by a connect time-out, a total time-out and a cap on the body size. Statuses
// and the cap follow HttpPolicy.
// Finished transfers wait in a locked queue until the main thread collects them.

#include <atomic>
#include <cstddef>
#include <optional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/http/HttpPolicy.h"
#include "platform/http/HttpTransport.h"

namespace qel {

class CurlTransport final : public HttpTransport {
public:
    struct Options {
        long connectTimeoutMs = 15'000;
        long totalTimeoutMs = 60'000;
        // A body past this many bytes ends the request with kBodyTooLargeError.
        std::size_t maxBodyBytes = HttpPolicy::kMaxBodyBytes;
        long maxRedirects = 5;
        // A CA bundle to trust instead of the system's; "" keeps libcurl's default.
        std::string caInfo;
        // https requests to these hosts connect to `connectTo` ("127.0.0.1:PORT") instead, as if the
        // name resolved there, trusting `caInfo` of this redirect for them alone and following no
        // redirect elsewhere; other hosts are left as they are. A preview of a server on the loopback.
        struct Redirect {
            std::vector<std::string> hosts;
            std::string connectTo;
            std::string caInfo;
        };
        std::optional<Redirect> redirect;
    };

    static constexpr const char* kBodyTooLargeError = HttpPolicy::kBodyTooLargeError;

    CurlTransport();
    explicit CurlTransport(Options options);
    // Aborts every transfer still in flight and joins the thread; their results are dropped.
    ~CurlTransport() override;

    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void start(std::uint64_t id, const std::string& url) override;
    void collect(std::vector<Completion>& out) override;

    const Options& options() const { return options_; }
    // Transfers started and not finished yet (finished ones wait for collect()).
    std::size_t running() const { return running_.load(); }

private:
    struct Transfer;
    struct Queued {
        std::uint64_t id;
        std::string url;
    };

    void run();
    void addTransfer(Queued q);
    void finishTransfer(Transfer* t, int curlCode);

    Options options_;
    void* multi_ = nullptr;  // CURLM*, kept out of the header

    std::mutex mutex_;
    bool stop_ = false;
    std::vector<Queued> incoming_;
    std::vector<Completion> completed_;
    std::atomic<std::size_t> running_{0};

    // Owned by the worker thread only.
    std::vector<std::unique_ptr<Transfer>> active_;

    std::thread worker_;
};

}  // namespace qel
