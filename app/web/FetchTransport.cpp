/*
 * Turns each request into exactly one queued result unless its fetch outlives the transport. A
 * file URL is read on the spot, an address the origin map refuses fails on the spot, and the rest
 * go to the browser's fetch, which answers later through qel_web_fetched. All of these outcomes
 * land in done_, which collect() empties. The newest transport is the current one, and its
 * generation number travels with each fetch to tell its answers from an earlier transport's.
 */
#include "app/web/FetchTransport.h"

#include <emscripten.h>

#include "platform/files/Files.h"
#include "platform/http/HttpPolicy.h"
#include "platform/http/SimulatedTransport.h"

// Starts fetch(url) and reports the outcome to qel_web_fetched; `id` travels as a double (53 bits), with
// the generation of the transport that asked, so that a fetch that outlives its transport (a new run)
// reaches nobody.
EM_JS(void, qel_web_fetch, (double id, int generation, const char* address), {
    const url = UTF8ToString(address);
    const report = (status, bytes, statusText, error) => {
        const body = bytes.length ? _malloc(bytes.length) : 0;
        if (body) HEAPU8.set(bytes, body);
        const text = allocateUTF8(statusText);
        const why = allocateUTF8(error);
        _qel_web_fetched(id, generation, status, body, bytes.length, text, why);
        _free(why);
        _free(text);
        if (body) _free(body);
    };
    fetch(url, {cache: "no-cache", credentials: "same-origin"})
        .then(response => response.arrayBuffer().then(
            buffer => report(response.status, new Uint8Array(buffer), response.statusText || "", ""),
            failure => report(0, new Uint8Array(0), "", String(failure && failure.message || failure))))
        .catch(failure => report(0, new Uint8Array(0), "", String(failure && failure.message || failure)));
});

// The script frees body, statusText and error as soon as this returns, so finished() must copy
// whatever it keeps.
extern "C" EMSCRIPTEN_KEEPALIVE void qel_web_fetched(double id, int generation, int status, const std::uint8_t* body,
                                                    int size, const char* statusText, const char* error) {
    // If transport 1 asked and transport 2 has since taken over, the answer carries generation 1,
    // does not match 2 and is dropped.
    app::FetchTransport* t = app::FetchTransport::current();
    if (t && t->generation() == generation)
        t->finished(static_cast<std::uint64_t>(id), status, body, static_cast<std::size_t>(size), statusText, error);
}

namespace app {

FetchTransport::FetchTransport(OriginMap hosts) : hosts_(std::move(hosts)), generation_(++generations_) { current_ = this; }

// A replacement may be constructed before this one is destroyed and already be current_; clearing
// without the comparison would cut it off from its answers.
FetchTransport::~FetchTransport() {
    // Fetches still under way report to nobody.
    if (current_ == this) current_ = nullptr;
}

void FetchTransport::start(std::uint64_t id, const std::string& url) {
    if (const auto path = qel::SimulatedTransport::filePath(url)) {
        Completion c{id, {}};
        std::string error;
        if (auto bytes = qel::Files::readBytes(*path, &error))
            c.result.bytes = std::move(*bytes);
        else
            c.result.error = "Couldn't read a file:// file";
        // Even a result known at once waits in done_, so the caller gets it from collect() and
        // never from inside start().
        done_.push_back(std::move(c));
        return;
    }
    const auto mapped = hosts_.map(url);
    if (!mapped) {
        done_.push_back({id, {0, {}, "Couldn't resolve host name"}});
        return;
    }
    qel_web_fetch(static_cast<double>(id), generation_, mapped->c_str());
}

void FetchTransport::finished(std::uint64_t id, long status, const std::uint8_t* body, std::size_t size,
                              const char* statusText, const char* error) {
    Completion c{id, {}};
    c.result.statusCode = status;
    // Status 0 means no HTTP response came; an empty reason gets a general text, so the failure
    // still carries an error.
    if (status == 0) {
        c.result.error = *error ? error : "Couldn't connect to server";
    } else if (size > qel::HttpPolicy::kMaxBodyBytes) {
        c.result.error = qel::HttpPolicy::kBodyTooLargeError;
    } else {
        // A refused status keeps its body too: a 404 leaves both bytes and error set.
        c.result.bytes.assign(body, body + size);
        if (!qel::HttpPolicy::isSuccessStatus(status)) c.result.error = qel::HttpPolicy::statusError(status, statusText);
    }
    done_.push_back(std::move(c));
}

void FetchTransport::collect(std::vector<Completion>& out) {
    for (Completion& c : done_) out.push_back(std::move(c));
    done_.clear();
}

}  // namespace app
