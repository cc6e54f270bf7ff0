#pragma once
// What moves bytes for the HTTP facade: the libcurl transport in real runs, the simulated one in tests
// and headless runs. A transport never touches request objects; results go back by id through collect(),
// which the facade calls on the main thread, so hand-over is the transport's only synchronisation point.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/http/HttpResult.h"

namespace qel {

class HttpTransport {
public:
    struct Completion {
        std::uint64_t id = 0;
        HttpResult result;
    };

    virtual ~HttpTransport() = default;

    // Begins a GET; called on the main thread. The outcome later appears in collect() under the same id.
    virtual void start(std::uint64_t id, const std::string& url) = 0;
    // Appends every transfer that has finished since the last call; called on the main thread.
    virtual void collect(std::vector<Completion>& out) = 0;
};

}  // namespace qel
