#pragma once
// Starts the IronSource library with the app key the configuration documents gave (empty before any
// was parsed) and passes the app's pause state on to it. It sits on the ad-manager object, which is
// made once the local document has been read and lives for the whole run.

#include "platform/engine/Component.h"

class IronSourceStart : public qel::Component {
public:
    // The user id the game reports to IronSource.
    static constexpr const char* kUserId = "uniqueUserId";

    void start() override;
    void onApplicationPause(bool paused) override;

    // Button action: loads the scene with build index 2.
    void Back();
};
