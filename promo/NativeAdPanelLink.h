#pragma once
// What the AdMob adapter and the in-house full-screen image need of the native ad panel: the panel's
// failure flags, its in-house GIF, its ReadyToNative waiting routine, and whether a native ad waits behind
// a full-screen image to be shown again (showfbNative). The native panel derives from this.

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/StaticReset.h"

class NativeAdPanelLink : public qel::Component {
public:
    // The panel the big banner serves: the most recently created panel (the panel keeps it current).
    inline static NativeAdPanelLink* current = nullptr;
    // A native ad is meant to be on screen; an in-house full-screen image closing over it shows it again.
    inline static bool nativeShowing = false;

    // The AdMob big banner failed for this panel.
    bool admobFail = false;
    // The Facebook chain failed completely for this panel.
    bool fbFail = false;

    virtual void showGif() = 0;
    // Waits, then takes the Facebook path.
    virtual qel::Routine ReadyToNative() = 0;
    // Shows the loaded native ad again.
    virtual void showfbNative() = 0;

    ~NativeAdPanelLink() override {
        if (current == this) current = nullptr;
    }

private:
    inline static const bool resetRegistered_ = qel::StaticReset::add([] {
        current = nullptr;
        nativeShowing = false;
    });
};
