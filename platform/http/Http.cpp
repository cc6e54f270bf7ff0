/*
 * Keeps track of open GETs and matches each transport result to its request by id. get() files the
 * request under a fresh id and passes it to the transport; pump() later collects the finished
 * results and completes their requests. Requests that end without a transport wait in the early
 * list for the same pump. The pump takes itself off the frame's list when nothing is open, so code
 * that adds work must call wake().
 */
#include "platform/http/Http.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/FirstUse.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Timeline.h"
#include "platform/http/CurlTransport.h"
#include "platform/http/HttpPolicy.h"

namespace qel {

namespace {

struct State {
    std::unique_ptr<HttpTransport> transport;
    std::unordered_map<std::uint64_t, std::shared_ptr<HttpRequest>> pending;
    // Requests that end without their transport (cut off by a transport change, or refused), completed
    // at the next pump.
    std::vector<std::pair<std::shared_ptr<HttpRequest>, HttpResult>> early;
    std::uint64_t nextId = 1;
    std::vector<HttpTransport::Completion> scratch;
};

State& state() { return onFirstUse<State>(); }

HttpResult failure(const char* error) {
    HttpResult r;
    r.error = error;
    return r;
}

bool inFlight(const State& s) { return !s.early.empty() || (s.transport && !s.pending.empty()); }
// A request made puts the pump back on the frame's list.
void wake() { Engine::instance().wakeFramePump(&Http::pump); }

}  // namespace

std::shared_ptr<HttpRequest> Http::get(std::string url) {
    State& s = state();
    auto request = std::make_shared<HttpRequest>(std::move(url));
    const std::uint64_t id = s.nextId++;
    s.pending.emplace(id, request);
    wake();
    record("http", {{"url", request->url()}, {"op", "get"}});
    transport().start(id, request->url());
    return request;
}

std::shared_ptr<HttpRequest> Http::getRemote(std::string url) {
    if (HttpPolicy::isRemoteUrl(url)) return get(std::move(url));
    auto request = std::make_shared<HttpRequest>(std::move(url));
    Log::warning("address refused (only http and https are fetched): " + request->url());
    record("http", {{"url", request->url()}, {"op", "get"}});
    // Queued and not completed here, so a refused request finishes at a pump like a normal one and
    // the caller is not handed one that is already done.
    state().early.emplace_back(request, failure(HttpPolicy::kRefusedAddressError));
    wake();
    return request;
}

void Http::pump() {
    // Nothing in flight: the transport has nothing of ours to hand over, and the pump waits for a request.
    if (inFlight(state())) deliver();
    // Asked again because deliver() may have finished the last request, which lets the pump go
    // idle in the same frame.
    if (!inFlight(state())) Engine::instance().idleFramePump(&Http::pump);
}

[[gnu::noinline]] void Http::deliver() {
    State& s = state();
    const auto finish = [](HttpRequest& request, HttpResult result) {
        request.complete(std::move(result));
        record("http", {{"url", request.url()}, {"op", "done"}, {"error", request.error()}});
    };
    if (!s.early.empty())
        for (auto& [request, result] : std::exchange(s.early, {})) finish(*request, std::move(result));
    if (!s.transport || s.pending.empty()) return;
    s.scratch.clear();
    s.transport->collect(s.scratch);
    for (auto& c : s.scratch) {
        auto it = s.pending.find(c.id);
        if (it == s.pending.end()) continue;  // not ours (cannot happen with one facade; be safe)
        // The map may hold the last reference; moving it out keeps the request alive past the
        // erase.
        auto request = std::move(it->second);
        s.pending.erase(it);
        finish(*request, std::move(c.result));
    }
    s.scratch.clear();
}

void Http::setTransport(std::unique_ptr<HttpTransport> transport) {
    State& s = state();
    // Destroying the old transport drops its uncollected results. Ids keep counting up across the
    // change, so a result from the new transport cannot match an old request.
    s.transport = std::move(transport);
    for (auto& [id, request] : s.pending) s.early.emplace_back(std::move(request), failure(kAbortedError));
    s.pending.clear();
    wake();
}

HttpTransport& Http::transport() {
    State& s = state();
    if (!s.transport) s.transport = std::make_unique<CurlTransport>();
    return *s.transport;
}

std::size_t Http::pendingCount() {
    const State& s = state();
    return s.pending.size() + s.early.size();
}

void Http::resetStatics() {
    State& s = state();
    s.transport.reset();
    for (auto& [id, request] : s.pending) request->complete(failure(kAbortedError));
    // Early entries keep the result they already had, so a refused address still reports its
    // refusal and not an abort.
    for (auto& [request, result] : s.early) request->complete(std::move(result));
    s.pending.clear();
    s.early.clear();
    s.nextId = 1;
}

QEL_REGISTER_STATIC_RESET(Http::resetStatics);

}  // namespace qel
