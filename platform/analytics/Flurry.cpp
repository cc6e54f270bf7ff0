/*
 * Keeps one session state, started flag and both keys, and passes each call to the recorder by
 * name only. The started flag gates nothing here; it is only reported through isStarted.
 */
#include "platform/analytics/Flurry.h"

#include "platform/analytics/AnalyticsRecorder.h"
#include "platform/engine/StaticReset.h"

namespace qel {

namespace {

struct State {
    bool started = false;
    std::string androidKey;
    std::string iosKey;
};

State& state() {
    static State s;
    return s;
}

QEL_REGISTER_STATIC_RESET([] { state() = State{}; });

}  // namespace

void Flurry::StartSession(std::string_view androidApiKey, std::string_view iosApiKey) {
    State& s = state();
    s.started = true;
    s.androidKey = androidApiKey;
    s.iosKey = iosApiKey;
    AnalyticsRecorder::record("flurry", "#start_session");
}

// Events before the session starts are still recorded: the system sends some before initAnalytics.
void Flurry::LogEvent(std::string_view name) { AnalyticsRecorder::record("flurry", name); }

bool Flurry::isStarted() { return state().started; }
// Returns a reference into the shared state, so a later StartSession or static reset changes the
// text the caller sees.
const std::string& Flurry::androidApiKey() { return state().androidKey; }
const std::string& Flurry::iosApiKey() { return state().iosKey; }

}  // namespace qel
