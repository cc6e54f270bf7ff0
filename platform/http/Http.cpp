#include "platform/http/Http.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/StaticReset.h"
#include "platform/engine/Timeline.h"
#include "platform/http/CurlTransport.h"

namespace qel {

namespace {

struct State {
    std::unique_ptr<HttpTransport> transport;
    std::unordered_map<std::uint64_t, std::shared_ptr<HttpRequest>> pending;
    // Requests cut off by a transport change, completed at the next pump.
    std::vector<std::shared_ptr<HttpRequest>> aborted;
    std::uint64_t nextId = 1;
    std::vector<HttpTransport::Completion> scratch;
};

State& state() {
    static State s;
    return s;
}

HttpResult abortedResult() {
    HttpResult r;
    r.error = Http::kAbortedError;
    return r;
}

}  // namespace

std::shared_ptr<HttpRequest> Http::get(std::string url) {
    State& s = state();
    auto request = std::make_shared<HttpRequest>(std::move(url));
    const std::uint64_t id = s.nextId++;
    s.pending.emplace(id, request);
    record("http", {{"url", request->url()}, {"op", "get"}});
    transport().start(id, request->url());
    return request;
}

void Http::pump() {
    State& s = state();
    const auto finish = [](HttpRequest& request, HttpResult result) {
        request.complete(std::move(result));
        record("http", {{"url", request.url()}, {"op", "done"}, {"error", request.error()}});
    };
    for (auto& request : std::exchange(s.aborted, {})) finish(*request, abortedResult());
    if (!s.transport) return;
    s.scratch.clear();
    s.transport->collect(s.scratch);
    for (auto& c : s.scratch) {
        auto it = s.pending.find(c.id);
        if (it == s.pending.end()) continue;  // not ours (cannot happen with one facade; be safe)
        auto request = std::move(it->second);
        s.pending.erase(it);
        finish(*request, std::move(c.result));
    }
    s.scratch.clear();
}

void Http::setTransport(std::unique_ptr<HttpTransport> transport) {
    State& s = state();
    s.transport = std::move(transport);
    for (auto& [id, request] : s.pending) s.aborted.push_back(std::move(request));
    s.pending.clear();
}

HttpTransport& Http::transport() {
    State& s = state();
    if (!s.transport) s.transport = std::make_unique<CurlTransport>();
    return *s.transport;
}

std::size_t Http::pendingCount() {
    const State& s = state();
    return s.pending.size() + s.aborted.size();
}

void Http::resetStatics() {
    State& s = state();
    s.transport.reset();
    for (auto& [id, request] : s.pending) request->complete(abortedResult());
    for (auto& request : s.aborted) request->complete(abortedResult());
    s.pending.clear();
    s.aborted.clear();
    s.nextId = 1;
}

QEL_REGISTER_STATIC_RESET(Http::resetStatics);

}  // namespace qel
