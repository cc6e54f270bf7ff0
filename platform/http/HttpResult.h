#pragma once
// The outcome of one transfer as a transport hands it to the main thread: status, body and error text.

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

struct HttpResult {
    // HTTP status of the final response; 0 when there was none (file URLs, network failures).
    long statusCode = 0;
    std::vector<std::uint8_t> bytes;
    // "" when the transfer succeeded. Non-2xx statuses read "404 Not Found" (code, space, reason phrase).
    std::string error;
};

}  // namespace qel
