#pragma once
// The AdMob client library as the game reaches it: banner views (standard, smart and medium
// rectangle), interstitials and the single rewarded-video object. Backed by the ad sandbox (network
// token "admob"): loads, opening, reward and close events arrive later on the main thread.
//
// Ad objects must be owned by std::shared_ptr (create them with std::make_shared): pending events
// hold a weak reference, so an object released or destroyed before its event hears nothing.

#include <memory>
#include <string>

#include "platform/engine/Event.h"

namespace qel::admob {

enum class AdSize { Banner, SmartBanner, MediumRectangle };
enum class AdPosition { Top, Bottom, TopLeft, TopRight };

// The default request; the game adds nothing to it.
struct AdRequest {};

struct Reward {
    std::string Type;
    double Amount = 0;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;

    // The view shows itself when its load completes.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool isLoaded() const { return loaded_; }
    // On screen: loaded and not hidden since.
    bool isVisible() const { return loaded_ && visible_ && !destroyed_; }
    bool isDestroyed() const { return destroyed_; }

private:
    const char* format() const;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool visible_ = true;
    bool destroyed_ = false;
};

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    explicit InterstitialAd(std::string adUnitId);

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    // Shows a loaded ad once; without one the call does nothing. A shown ad stays on screen after
    // Destroy (its close is still recorded, but no handler hears it).
    void Show();
    void Destroy();

    const std::string& adUnitId() const { return adUnitId_; }
    bool isDestroyed() const { return destroyed_; }

private:
    std::string adUnitId_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

// The library's one rewarded-video object, shared by the whole run.
class RewardBasedVideoAd : public std::enable_shared_from_this<RewardBasedVideoAd> {
public:
    static std::shared_ptr<RewardBasedVideoAd> Instance();

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdStarted;
    Event<Reward> OnAdRewarded;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;

    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const { return loaded_; }
    // Plays a loaded video once: its planned outcome decides whether it is rewarded (before it
    // closes), skipped (closes without reward) or fails (nothing opens).
    void Show();

private:
    bool loaded_ = false;
};

}  // namespace qel::admob
