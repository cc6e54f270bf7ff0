#pragma once
// Runs the engine frame by frame at a fixed step on the virtual clock, from a clean app run, and gives
// the test the timeline to assert on. Each harness has its own private storage folder (removed at the
// end) and answers HTTP from a simulated transport whose routes the test sets through http().

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Timeline.h"

namespace qel {
class SimulatedTransport;
}

namespace qeltest {

class EngineHarness {
public:
    explicit EngineHarness(int fps = 60, std::uint64_t seed = 0);
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    qel::Engine& engine() { return qel::Engine::instance(); }
    const qel::Timeline& timeline() const { return qel::Timeline::global(); }
    double step() const { return step_; }
    qel::SimulatedTransport& http() { return *http_; }
    const std::string& privateRoot() const { return privateRoot_; }

    // A new app run in the same test (an app started again on the same install): clean static state,
    // the same private storage, and a new simulated transport, since the run drops the old one.
    void newRun(std::uint64_t seed = 0);

    void frame() { engine().frame(step_); }
    void runFrames(int n);
    // Frames until `seconds` of real time have passed.
    void runFor(double seconds);
    // Frames until the predicate holds or `maxSeconds` of real time have passed; returns the predicate.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);

private:
    void installTransport();

    double step_;
    std::string privateRoot_;
    qel::SimulatedTransport* http_ = nullptr;
};

}  // namespace qeltest
