#pragma once
// The StartApp client library as the game reaches it: loading a full-page ad or a rewarded video with
// a load listener, showing the loaded ad with or without a display listener, the video-completion
// listener and the splash ad. Backed by the ad sandbox (network token "startapp"). The library holds
// one loaded ad at a time: the one whose load completed last.
//
// Listeners are held weakly: one the game has released hears nothing.

#include <memory>

namespace qel::startapp {

enum class AdType { FULLPAGE, REWARDED_VIDEO };

class IAdEventListener {
public:
    virtual ~IAdEventListener() = default;
    virtual void onReceiveAd() = 0;
    virtual void onFailedToReceiveAd() = 0;
};

class IAdDisplayListener {
public:
    virtual ~IAdDisplayListener() = default;
    virtual void adDisplayed() = 0;
    virtual void adHidden() = 0;
    virtual void adClicked() = 0;
};

class IVideoListener {
public:
    virtual ~IVideoListener() = default;
    virtual void onVideoCompleted() = 0;
};

class StartAppWrapper {
public:
    static void loadAd(AdType type, std::shared_ptr<IAdEventListener> listener);
    // Shows the loaded ad (it stays up until closed); answers whether there was one.
    static bool showAd(std::shared_ptr<IAdDisplayListener> listener = nullptr);
    static void setVideoListener(std::shared_ptr<IVideoListener> listener);
    // The full-screen splash ad, shown when the network fills it.
    static void showSplash();
    static bool hasLoadedAd();
};

}  // namespace qel::startapp
