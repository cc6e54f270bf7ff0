/*
 * Init calls are recorded at once and their callbacks queued in one shared State; the next pump
 * marks the SDK initialised and runs them together. Init wakes the pump, and the pump takes itself
 * off the frame's list once it finds nothing pending.
 */
#include "platform/analytics/FacebookSdk.h"

#include "platform/analytics/AnalyticsRecorder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FirstUse.h"
#include "platform/engine/StaticReset.h"

namespace qel {

namespace {

struct State {
    bool initialized = false;
    bool initPending = false;
    std::vector<std::function<void()>> completions;
    std::vector<std::string> appIds;
};

State& state() { return onFirstUse<State>(); }

QEL_REGISTER_STATIC_RESET([] { state() = State{}; });

}  // namespace

bool FacebookSdk::IsInitialized() { return state().initialized; }

void FacebookSdk::Init(std::function<void()> onInitComplete) {
    AnalyticsRecorder::record("facebook", "#init");
    state().initPending = true;
    // An empty callback is queued too; pump tests each one, since calling an empty std::function
    // throws.
    state().completions.push_back(std::move(onInitComplete));
    Engine::instance().wakeFramePump(&FacebookSdk::pump);
}

void FacebookSdk::ActivateApp() { AnalyticsRecorder::record("facebook", "#activate_app"); }

void FacebookSdk::LogAppEvent(std::string_view name, double valueToSum) {
    AnalyticsRecorder::record("facebook", name, valueToSum);
}

std::vector<std::string>& FacebookSdk::AppIds() { return state().appIds; }

void FacebookSdk::SetFirstAppId(std::string id) {
    auto& ids = state().appIds;
    if (ids.empty()) {
        ids.push_back(std::move(id));
    } else {
        ids.front() = std::move(id);
    }
}

// Off the frame's list until the next Init.
void FacebookSdk::pump() {
    State& s = state();
    if (!s.initPending) {
        Engine::instance().idleFramePump(&FacebookSdk::pump);
        return;
    }
    // Both flags change before the callbacks run, so a callback sees IsInitialized as true, and an
    // Init it makes sets initPending again without being overwritten here.
    s.initPending = false;
    s.initialized = true;
    // A callback may call Init again; that one waits for the next pump.
    auto due = std::move(s.completions);
    // A moved-from vector has unspecified contents, so it is cleared before callbacks can add to
    // it.
    s.completions.clear();
    for (auto& callback : due) {
        if (callback) callback();
    }
}

}  // namespace qel
