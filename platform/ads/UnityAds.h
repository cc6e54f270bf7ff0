#pragma once
// The Unity Ads client library as the game reaches it: initialisation with a game id, readiness per
// placement ("video", "rewardedVideo", "banner"), the placement's content with a show that reports
// its result, and the banner interface. Backed by the ad sandbox (network token "unityad"; placement
// "video" is format "interstitial", "rewardedVideo" is "rewarded", "banner" is "banner").
//
// After initialisation the library loads every placement by itself: a placement becomes ready after
// the plan's latency when the load fills, retries after a failure, and reloads after each show.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qel::unityads {

enum class ShowResult { Failed, Skipped, Finished };

class Advertisement {
public:
    static bool isSupported();
    static void Initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();
    static bool IsReady(std::string_view placementId);
};

// What a placement holds right now; only a ready placement holds a showable ad.
class PlacementContent {
public:
    explicit PlacementContent(std::string placementId, bool showable)
        : placementId_(std::move(placementId)), showable_(showable) {}
    bool showable() const { return showable_; }
    // Plays the ad; `onFinish` hears how it ended once it has closed (or failed).
    void Show(std::function<void(ShowResult)> onFinish);

private:
    std::string placementId_;
    bool showable_;
};

class Monetization {
public:
    static PlacementContent GetPlacementContent(std::string_view placementId);
};

class Banner {
public:
    struct LoadOptions {
        std::function<void()> loadCallback;
        std::function<void(const std::string&)> errorCallback;
    };
    struct ShowOptions {
        std::function<void()> showCallback;
        std::function<void()> hideCallback;
    };

    static void Initialize(const std::string& gameId);
    static void Load(const std::string& placementId, LoadOptions options);
    static void Show(const std::string& placementId, ShowOptions options);
    // Hides the banner; with destroy false it stays loaded.
    static void Hide(bool destroy = false);
    static bool isVisible();
};

}  // namespace qel::unityads
