#pragma once
// Applies a scenario to a headless run: sets up the emulated device, the stored settings, the simulated
// HTTP routes, the sandbox ad plans and the dialog answers before the first scene wakes, then performs
// the timed actions between frames on the virtual clock.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Scenario.h"

namespace qel {
class SimulatedTransport;
}

namespace app {

class DataDir;

class ScenarioRunner {
public:
    explicit ScenarioRunner(Scenario scenario);
    // A scenario that many runs share (a study's); copied only to serve its documents.
    explicit ScenarioRunner(std::shared_ptr<const Scenario> scenario);

    const Scenario& scenario() const { return *scenario_; }

    // Device state, stores and services. `dataDir` holds the stored settings and the private storage;
    // `realClock` drives the simulated transport's latencies.
    void install(const DataDir& dataDir, std::function<double()> realClock);
    // Configures a transport with the scenario's routes (also used by tests on their own transport).
    void addRoutes(qel::SimulatedTransport& transport) const;
    // Performs the actions due at the engine's clock, and lets go of keys and fingers pressed for the
    // previous frame. Call between frames; once every action is done and nothing is held, it is a few
    // compares inline (thousands of frames of every study run).
    void beforeFrame() {
        if (!releases_.empty() || !drags_.empty() || queues_[0].next < queues_[0].order.size() ||
            queues_[1].next < queues_[1].order.size() || waiting_.next < waiting_.order.size())
            step();
    }
    // Actions that could not be carried out (a tap on no active button, a shoot that fired nothing); each
    // was also logged as an error naming the action.
    std::size_t failedActions() const { return failed_; }
    // Takes the "screenshot" actions' pictures: the reason when one could not be written. The host sets it.
    std::function<std::optional<std::string>(const std::string& file)> screenshot;

    // The built-in launch: network reachable, the account and global documents served at the locations
    // the local document names, the probe page and the cross-promotion icons answered. The build
    // prepares it as DefaultLaunch.json beside the built server documents; throws ScenarioError when
    // that cannot be read.
    static Scenario defaultLaunch(const std::string& serverDir);

private:
    // Returns why the action could not be carried out; empty when it was.
    std::string perform(const Scenario::Action& action);

    // The actions of one clock ("game" or "real") by due time, and the first not yet performed.
    struct Queue {
        std::vector<std::size_t> order;
        std::size_t next = 0;
    };
    // The actions that wait for a scene or an object, in file order, and the one waiting now.
    struct Waiting {
        std::vector<std::size_t> order;
        std::size_t next = 0;
        bool armed = false;
        double armedAt = 0;           // on the action's clock
        long long armedFrame = 0;
        std::optional<double> heldSince;
    };
    void step();
    void advanceWaiting();
    void report(std::size_t index, const std::string& problem);

    std::shared_ptr<const Scenario> scenario_;
    Queue queues_[2];  // [0] game clock, [1] real clock
    Waiting waiting_;
    std::vector<bool> done_;  // per action: carried out or failed
    std::vector<std::size_t> due_;
    std::vector<std::function<void()>> releases_;
    // Fingers on their way from a drag's start to its end; each moves every frame on real time.
    struct Drag {
        int finger;
        qel::Vec2 from, to;  // touch coordinates, y up
        double start, seconds;
        qel::Vec2 at;  // where the finger was last reported
    };
    std::vector<Drag> drags_;
    int nextDragFinger_ = 1;
    std::size_t failed_ = 0;
};

}  // namespace app
