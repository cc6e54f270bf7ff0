/*
 * Simulates three AdMob ad kinds on top of the ad sandbox, which decides outcomes and timing. A
 * load hands the sandbox a callback that later updates the loaded flag and raises the object's
 * event; showing an interstitial or video uses up that flag, queues the opening events and
 * presents the ad until it closes. Callbacks hold weak references and lock them for the length of
 * the call, so objects may vanish while events are pending, yet stay alive while handlers run.
 */
#include "platform/ads/AdMob.h"

#include "platform/ads/AdSandbox.h"
#include "platform/engine/StaticReset.h"

namespace qel::admob {

namespace {

constexpr const char* kNetwork = "admob";

// Lets the sandbox drop a load whose object has been released or destroyed, so neither an outcome
// record nor an event follows.
template <class T>
std::function<bool()> aliveWhile(const std::weak_ptr<T>& weak) {
    return [weak] {
        auto p = weak.lock();
        return p && !p->isDestroyed();
    };
}

std::shared_ptr<RewardBasedVideoAd>& rewardedSingleton() {
    static std::shared_ptr<RewardBasedVideoAd> s;
    return s;
}

// Lets go of the shared video object and its handlers, so the next Instance call after a reset
// builds a new one.
QEL_REGISTER_STATIC_RESET([] { rewardedSingleton().reset(); });

}  // namespace

// ---- BannerView

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

const char* BannerView::format() const {
    switch (size_) {
        case AdSize::SmartBanner: return "smart_banner";
        case AdSize::MediumRectangle: return "big_banner";
        case AdSize::Banner: break;
    }
    return "banner";
}

void BannerView::LoadAd(const AdRequest&) {
    std::weak_ptr<BannerView> weak = weak_from_this();
    // The probe is asked each time banners are listed, so it follows later Show, Hide and Destroy
    // calls. Keying it by this makes a repeated load replace the old probe instead of listing the
    // view twice.
    AdSandbox::trackBanner(this, [weak]() -> std::optional<AdSandbox::BannerOnScreen> {
        auto self = weak.lock();
        if (!self || !self->isVisible()) return std::nullopt;
        using Place = AdSandbox::BannerOnScreen::Place;
        Place place = Place::Bottom;
        switch (self->position()) {
            case AdPosition::Top: place = Place::Top; break;
            case AdPosition::TopLeft: place = Place::TopLeft; break;
            case AdPosition::TopRight: place = Place::TopRight; break;
            case AdPosition::Bottom: break;
        }
        return AdSandbox::BannerOnScreen{kNetwork, self->format(), place};
    });
    AdSandbox::load(kNetwork, format(), adUnitId_, aliveWhile(weak), [weak](bool filled, const std::string& error) {
        auto self = weak.lock();
        if (!self) return;
        if (filled) {
            // Set only on success, so a failed reload leaves a banner that is already up on
            // screen.
            self->loaded_ = true;
            self->OnAdLoaded.invoke();
        } else {
            self->OnAdFailedToLoad.invoke(error);
        }
    });
}

void BannerView::Show() {
    AdSandbox::record(kNetwork, format(), "show");
    // Show cannot bring a destroyed view back, though the call is still recorded.
    if (!destroyed_) visible_ = true;
}

void BannerView::Hide() {
    AdSandbox::record(kNetwork, format(), "hide");
    // Hiding before the load completes also works: the view then loads without appearing, because
    // isVisible needs both flags.
    visible_ = false;
}

void BannerView::Destroy() {
    AdSandbox::record(kNetwork, format(), "destroy");
    destroyed_ = true;
    visible_ = false;
}

// ---- InterstitialAd

InterstitialAd::InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

void InterstitialAd::LoadAd(const AdRequest&) {
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    AdSandbox::load(kNetwork, "interstitial", adUnitId_, aliveWhile(weak), [weak](bool filled, const std::string& error) {
        auto self = weak.lock();
        if (!self) return;
        // A failed reload clears the flag, even if an earlier ad was loaded.
        self->loaded_ = filled;
        if (filled) {
            self->OnAdLoaded.invoke();
        } else {
            self->OnAdFailedToLoad.invoke(error);
        }
    });
}

void InterstitialAd::Show() {
    AdSandbox::record(kNetwork, "interstitial", "show", {{"unit", adUnitId_}});
    if (!IsLoaded()) return;
    // Cleared before anything is queued, so a second Show needs a new load.
    loaded_ = false;
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    AdSandbox::later(0, [weak] {
        auto self = weak.lock();
        if (!self || self->destroyed_) return;
        self->OnAdOpening.invoke();
    });
    AdSandbox::present(kNetwork, "interstitial", [weak] {
        auto self = weak.lock();
        if (!self || self->destroyed_) return;
        self->OnAdClosed.invoke();
    });
}

void InterstitialAd::Destroy() {
    AdSandbox::record(kNetwork, "interstitial", "destroy", {{"unit", adUnitId_}});
    destroyed_ = true;
    loaded_ = false;
}

// ---- RewardBasedVideoAd

std::shared_ptr<RewardBasedVideoAd> RewardBasedVideoAd::Instance() {
    auto& s = rewardedSingleton();
    if (!s) s = std::make_shared<RewardBasedVideoAd>();
    return s;
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
    std::weak_ptr<RewardBasedVideoAd> weak = weak_from_this();
    // No alive check is passed, as this object has no destroyed state; the outcome is recorded
    // even if the object has gone.
    AdSandbox::load(kNetwork, "rewarded", adUnitId, {}, [weak](bool filled, const std::string& error) {
        auto self = weak.lock();
        if (!self) return;
        self->loaded_ = filled;
        if (filled) {
            self->OnAdLoaded.invoke();
        } else {
            self->OnAdFailedToLoad.invoke(error);
        }
    });
}

void RewardBasedVideoAd::Show() {
    AdSandbox::record(kNetwork, "rewarded", "show");
    if (!loaded_) return;
    loaded_ = false;
    std::weak_ptr<RewardBasedVideoAd> weak = weak_from_this();
    // Drawn after the loaded check, so a Show without a video uses up no planned outcome.
    const RewardOutcome outcome = AdSandbox::nextRewardOutcome(kNetwork, "rewarded");
    if (outcome == RewardOutcome::Fail) {
        AdSandbox::showFailed(kNetwork, "rewarded", "Video failed to play");
        return;
    }
    AdSandbox::later(0, [weak] {
        if (auto self = weak.lock()) {
            self->OnAdOpening.invoke();
            self->OnAdStarted.invoke();
        }
    });
    AdSandbox::present(
        kNetwork, "rewarded",
        [weak] {
            if (auto self = weak.lock()) self->OnAdClosed.invoke();
        },
        [weak, outcome] {
            // Runs just before the close is recorded, which puts the reward ahead of OnAdClosed. A
            // skipped video leaves here without a reward.
            auto self = weak.lock();
            if (!self || outcome != RewardOutcome::Complete) return;
            AdSandbox::record(kNetwork, "rewarded", "reward");
            self->OnAdRewarded.invoke(Reward{"Reward", 1});
        });
}

}  // namespace qel::admob
