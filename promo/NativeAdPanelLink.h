#pragma once
// What the AdMob adapter needs of the native ad panel when its big banner fails: the panel's failure
// flags, its in-house GIF and its ReadyToNative waiting routine. The native panel derives from this.

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/StaticReset.h"

class NativeAdPanelLink : public qel::Component {
public:
    // The panel the big banner serves: the most recently created panel (the panel keeps it current).
    inline static NativeAdPanelLink* current = nullptr;

    // The AdMob big banner failed for this panel.
    bool admobFail = false;
    // The Facebook chain failed completely for this panel.
    bool fbFail = false;

    virtual void showGif() = 0;
    // Waits, then takes the Facebook path.
    virtual qel::Routine ReadyToNative() = 0;

    ~NativeAdPanelLink() override {
        if (current == this) current = nullptr;
    }

private:
    inline static const bool resetRegistered_ = qel::StaticReset::add([] { current = nullptr; });
};
