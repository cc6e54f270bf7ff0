#include "tests/support/EngineHarness.h"

#include <cmath>

namespace qeltest {

EngineHarness::EngineHarness(int fps, std::uint64_t seed) : step_(1.0 / fps) {
    engine().scenes().clearBuildList();
    engine().newRun(seed);
    engine().setTargetFrameRate(fps);
}

EngineHarness::~EngineHarness() {
    engine().newRun();
    engine().scenes().clearBuildList();
}

void EngineHarness::runFrames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void EngineHarness::runFor(double seconds) { runFrames(static_cast<int>(std::llround(seconds / step_))); }

bool EngineHarness::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = engine().realTime() + maxSeconds;
    while (!done()) {
        if (engine().realTime() >= end) return false;
        frame();
    }
    return true;
}

}  // namespace qeltest
