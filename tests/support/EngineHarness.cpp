/*
 * Drives the process-wide engine for one test: construction starts a run with an empty build list,
 * its own storage folder and simulated HTTP, the run methods advance it in whole fixed steps, and
 * destruction resets it and deletes the folder. Engine, file root and transport are global, so
 * harnesses must not overlap.
 */
#include "tests/support/EngineHarness.h"

#include <cmath>
#include <filesystem>
#include <random>

#include <unistd.h>

#include "platform/android/Platform.h"
#include "platform/files/Files.h"
#include "platform/http/Http.h"
#include "platform/http/SimulatedTransport.h"
#include "platform/services/FramePumps.h"

namespace qeltest {

EngineHarness::EngineHarness(int fps, std::uint64_t seed) : step_(1.0 / fps) {
    qel::installFramePumps();
    // The device's app is this build's variant, whose package name the game sets before its first run.
    qel::Platform::setApplicationIdentifier(QEL_PACKAGE_NAME);
    engine().scenes().clearBuildList();
    engine().newRun(seed);
    engine().setTargetFrameRate(fps);
    // Private storage of its own per test, and no request leaves the machine unless a test says so.
    privateRoot_ = (std::filesystem::temp_directory_path() /
                    ("qel-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(::getpid())))
                       .string();
    std::filesystem::create_directories(privateRoot_);
    qel::Files::setPrivateRoot(privateRoot_);
    installTransport();
}

void EngineHarness::installTransport() {
    auto transport = std::make_unique<qel::SimulatedTransport>([] { return qel::Engine::instance().realTime(); });
    // Taken before the move below empties `transport`; http_ does not own the object.
    http_ = transport.get();
    qel::Http::setTransport(std::move(transport));
}

void EngineHarness::newRun(std::uint64_t seed) {
    engine().newRun(seed);
    installTransport();
}

EngineHarness::~EngineHarness() {
    engine().newRun();
    engine().scenes().clearBuildList();
    std::error_code ec;
    std::filesystem::remove_all(privateRoot_, ec);
}

void EngineHarness::runFrames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

// Rounds to the nearest whole frame: at 60 fps, 0.25 s gives 15 frames and 0.02 s (1.2 steps)
// gives 1.
void EngineHarness::runFor(double seconds) { runFrames(static_cast<int>(std::llround(seconds / step_))); }

bool EngineHarness::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = engine().realTime() + maxSeconds;
    while (!done()) {
        // Tested after the predicate, so a condition met by the last frame still returns true.
        if (engine().realTime() >= end) return false;
        frame();
    }
    return true;
}

}  // namespace qeltest
