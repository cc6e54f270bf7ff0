/*
 * Fetches URLs on one background thread and hands the outcomes back through a locked queue.
 * start() puts an id and URL in incoming_ and wakes the thread; run() takes the batch,
 * addTransfer() turns each entry into a configured libcurl handle, and finishTransfer() turns a
 * finished one into a Completion that collect() gives out. mutex_ guards both queues and the stop
 * flag, while active_ needs no lock because just the worker touches it. A start that fails also
 * ends as a Completion, so its id still gets an answer.
 */
#include "platform/http/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace qel {

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The host of an https URL, in lower case; "" for any other URL.
std::string httpsHost(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0) return {};
    const std::size_t end = url.find_first_of(":/?#", kScheme.size());
    std::string host = url.substr(kScheme.size(), end == std::string::npos ? std::string::npos : end - kScheme.size());
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host;
}

std::string trim(std::string s) {
    const auto notSpace = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

}  // namespace

// Per-request state that libcurl's callbacks reach through raw pointers. It lives behind a
// unique_ptr so that its address stays the same when active_ grows or loses an entry.
struct CurlTransport::Transfer {
    std::uint64_t id = 0;
    std::string url;
    CURL* easy = nullptr;
    std::size_t maxBody = 0;
    std::vector<std::uint8_t> body;
    std::string reason;  // reason phrase of the last status line seen
    bool tooLarge = false;
    curl_slist* connectTo = nullptr;

    // The easy handle goes first because libcurl uses the connectTo list by pointer and does not
    // copy it. The handle must already be out of the multi handle by then.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (connectTo) curl_slist_free_all(connectTo);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // A body of exactly maxBody bytes still passes: with a cap of 10 and 8 bytes held, 2 more
        // are taken and 3 more abort. Counting here also catches bodies whose length was not
        // announced.
        if (t->body.size() + n > t->maxBody) {
            t->tooLarge = true;
            return 0;  // any short count aborts the transfer
        }
        t->body.insert(t->body.end(), data, data + n);
        return n;
    }

    // Keeps the reason phrase of each status line; after redirects the last one is the final response's.
    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        std::string line(data, n);
        // Header lines arrive one per call. Clearing at each status line keeps a redirect's
        // phrase, such as "Found", from surviving into a final response that sends none.
        if (line.rfind("HTTP/", 0) == 0) {
            // "HTTP/1.1 404 Not Found": the phrase follows the second space, and may be absent.
            t->reason.clear();
            const auto first = line.find(' ');
            if (first != std::string::npos) {
                const auto second = line.find(' ', first + 1);
                if (second != std::string::npos) t->reason = trim(line.substr(second + 1));
            }
        }
        return n;
    }
};

CurlTransport::CurlTransport() : CurlTransport(Options{}) {}

CurlTransport::CurlTransport(Options options) : options_(std::move(options)) {
    globalInit();
    multi_ = curl_multi_init();
    if (multi_) worker_ = std::thread([this] { run(); });
}

// Stopping follows a fixed order: set the flag, wake the poll so that the join does not wait out
// its one-second limit, join, and then free the multi handle the worker was using.
CurlTransport::~CurlTransport() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    if (multi_) {
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
        if (worker_.joinable()) worker_.join();
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    }
}

void CurlTransport::start(std::uint64_t id, const std::string& url) {
    std::lock_guard lock(mutex_);
    if (!multi_) {
        Completion c;
        c.id = id;
        c.result.error = "HTTP transport unavailable";
        completed_.push_back(std::move(c));
        return;
    }
    incoming_.push_back({id, url});
    ++running_;
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlTransport::collect(std::vector<Completion>& out) {
    std::lock_guard lock(mutex_);
    for (auto& c : completed_) out.push_back(std::move(c));
    completed_.clear();
}

void CurlTransport::addTransfer(Queued q) {
    auto t = std::make_unique<Transfer>();
    t->id = q.id;
    t->url = std::move(q.url);
    t->maxBody = options_.maxBodyBytes;
    t->easy = curl_easy_init();
    if (!t->easy) {
        Completion c;
        c.id = t->id;
        c.result.error = curl_easy_strerror(CURLE_OUT_OF_MEMORY);
        std::lock_guard lock(mutex_);
        completed_.push_back(std::move(c));
        --running_;
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server must not be able to redirect a request onto the local file system.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, HttpPolicy::kRemoteProtocols);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, options_.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caInfo.empty()) {
        curl_easy_setopt(e, CURLOPT_CAINFO, options_.caInfo.c_str());
        // The built-in certificate folder would otherwise be trusted as well.
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    }
    if (const auto& r = options_.redirect; r && std::find(r->hosts.begin(), r->hosts.end(), httpsHost(t->url)) != r->hosts.end()) {
        // The name stays the host's (its certificate is checked for it), the connection goes to the
        // redirect, whose authority alone is trusted for it; a redirect would take its trust elsewhere.
        t->connectTo = curl_slist_append(nullptr, (httpsHost(t->url) + "::" + r->connectTo).c_str());
        curl_easy_setopt(e, CURLOPT_CONNECT_TO, t->connectTo);
        curl_easy_setopt(e, CURLOPT_CAINFO, r->caInfo.c_str());
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
        // A 3xx from this host is therefore the final response, and finishTransfer() reports it as
        // a status error.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    }
    curl_easy_setopt(e, CURLOPT_USERAGENT, "qel-http/1.0");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    const CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
    // The handle did not join the multi handle, so t may free it on return without a remove call.
    if (added != CURLM_OK) {
        Completion c;
        c.id = t->id;
        c.result.error = curl_multi_strerror(added);
        std::lock_guard lock(mutex_);
        completed_.push_back(std::move(c));
        --running_;
        return;
    }
    active_.push_back(std::move(t));
}

void CurlTransport::finishTransfer(Transfer* t, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    Completion c;
    c.id = t->id;
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    c.result.statusCode = status;
    // An abort from onBody() reaches this point as a write error, so the flag is tested before the
    // generic code text is used.
    if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        c.result.error = kBodyTooLargeError;
    } else if (code != CURLE_OK) {
        c.result.error = curl_easy_strerror(code);
    } else {
        // A status outside 2xx is an error with the body kept, as web requests of game engines report it.
        if (!HttpPolicy::isSuccessStatus(status)) c.result.error = HttpPolicy::statusError(status, t->reason);
        c.result.bytes = std::move(t->body);
    }
    // Detach before the erase below destroys the Transfer and cleans up its handle; t is dangling
    // once that is done.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    {
        std::lock_guard lock(mutex_);
        completed_.push_back(std::move(c));
        --running_;
    }
    std::erase_if(active_, [t](const auto& p) { return p.get() == t; });
}

void CurlTransport::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<Queued> batch;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            batch.swap(incoming_);
        }
        for (auto& q : batch) addTransfer(std::move(q));
        // The moved-from entries must go, or the next swap would put them back into incoming_ to
        // be started again.
        batch.clear();

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            char* priv = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
            // The result is passed by value because removing the handle in finishTransfer()
            // invalidates msg.
            if (priv) finishTransfer(reinterpret_cast<Transfer*>(priv), msg->data.result);
        }
        // Woken early by start() and the destructor through curl_multi_wakeup.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Reached once stop_ is set. Handles are detached before their Transfers are destroyed, and
    // requests still queued or in flight get no Completion.
    for (auto& t : active_) curl_multi_remove_handle(multi, t->easy);
    active_.clear();
}

}  // namespace qel
