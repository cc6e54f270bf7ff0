#pragma once
// The HTTP facade: starts GETs and, once per frame on the main thread, completes the ones whose
// transfers have finished. Both calls record "http" events on the timeline (op "get" and "done").
//
//   auto req = qel::Http::get("https://example.org/doc.txt");
//   ... each frame: qel::Http::pump();  ... later: req->isDone(), req->error(), req->text()
//
// Without setTransport() the first get() creates a libcurl transport with default options.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/http/HttpRequest.h"
#include "platform/http/HttpTransport.h"

namespace qel {

class Http {
public:
    // Error text of requests whose transport went away before they finished.
    static constexpr const char* kAbortedError = "Request aborted";

    // Main thread only.
    static std::shared_ptr<HttpRequest> get(std::string url);
    // A GET of an address that outside input named (a configuration document, a download): only http
    // and https go out. Anything else, a file URL above all, is refused with a log line and ends with
    // HttpPolicy::kRefusedAddressError at the next pump. Main thread only.
    static std::shared_ptr<HttpRequest> getRemote(std::string url);
    // The per-frame step: hands finished transfers to their requests. Main thread only.
    static constexpr int kPumpSlot = 0;  // order among the frame pumps (platform/services/FramePumps.h)
    static void pump();

    // Replaces the transport. Requests still in flight on the old one end with kAbortedError at the
    // next pump, so no waiting routine hangs on them.
    static void setTransport(std::unique_ptr<HttpTransport> transport);
    static HttpTransport& transport();
    // Requests started and not yet done.
    static std::size_t pendingCount();

    // A new app run: drops the transport (joining its thread) and ends every open request as aborted.
    static void resetStatics();

private:
    // Completes what is due; out of line, so that a pump with nothing in flight returns at once.
    static void deliver();
};

}  // namespace qel
