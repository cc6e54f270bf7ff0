#pragma once
// The Facebook SDK as the game reaches it: initialisation with a completion callback, app activation,
// app events with a value to sum, and the list of app ids.
//
// Init's completion never runs inside Init: it is queued and delivered by pump(), which the engine
// calls once per frame on the main thread; IsInitialized turns true when it is delivered.
//
// Every call is recorded through AnalyticsRecorder with service "facebook": LogAppEvent under its own
// name with its value; Init as "#init" and ActivateApp as "#activate_app" (no value). The "#" prefix
// keeps them apart from app event names.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class FacebookSdk {
public:
    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete = {});
    static void ActivateApp();
    static void LogAppEvent(std::string_view name, double valueToSum);

    static std::vector<std::string>& AppIds();
    // Puts id in the first slot of the app-id list (replacing what was there, or as the only entry).
    static void SetFirstAppId(std::string id);

    // Delivers the pending init completions, in the order Init was called.
    static constexpr int kPumpSlot = 1;  // order among the frame pumps (platform/services/FramePumps.h)
    static void pump();
};

}  // namespace qel
