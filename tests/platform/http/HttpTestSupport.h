#pragma once
// Bounded pumping of the HTTP facade for tests that wait on real transfers.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/http/Http.h"

namespace qeltest {

// Pumps until cond holds or the limit passes; returns whether cond held.
inline bool pumpUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        qel::Http::pump();
        if (cond()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

inline bool pumpUntilDone(const std::shared_ptr<qel::HttpRequest>& r) {
    return pumpUntil([&] { return r->isDone(); });
}

}  // namespace qeltest
