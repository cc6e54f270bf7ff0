#pragma once
// One GET as the game sees it (the engine-style web request that waiting routines yield on). Shared
// between the caller and the facade; it becomes done, and its results visible, only in Http::pump().

#include <cstdint>
#include <string>
#include <vector>

#include "platform/http/HttpResult.h"

namespace qel {

class Http;

class HttpRequest {
public:
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // "" when the request succeeded; otherwise what went wrong, including non-2xx statuses.
    const std::string& error() const { return result_.error; }
    // The body as text, byte for byte (no decoding, no BOM stripping).
    std::string text() const { return std::string(result_.bytes.begin(), result_.bytes.end()); }
    const std::vector<std::uint8_t>& bytes() const { return result_.bytes; }
    long statusCode() const { return result_.statusCode; }

private:
    friend class Http;
    void complete(HttpResult result) {
        result_ = std::move(result);
        done_ = true;
    }

    std::string url_;
    HttpResult result_;
    bool done_ = false;
};

}  // namespace qel
