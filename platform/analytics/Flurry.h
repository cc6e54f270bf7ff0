#pragma once
// The Flurry analytics client: a session started with the Android and the iOS API keys, and named
// events.
//
// Every call is recorded through AnalyticsRecorder with service "flurry": LogEvent under its own name;
// StartSession as "#start_session". The keys are kept for inspection but never written out.

#include <string>
#include <string_view>

namespace qel {

class Flurry {
public:
    static void StartSession(std::string_view androidApiKey, std::string_view iosApiKey);
    static void LogEvent(std::string_view name);

    static bool isStarted();
    static const std::string& androidApiKey();
    static const std::string& iosApiKey();
};

}  // namespace qel
