/*
 * Runs two full-screen placements that load themselves and a banner that the game loads by hand,
 * on top of the ad sandbox. Initialize starts the loads for "video" and "rewardedVideo"; a failed
 * load retries after a delay, and showing a ready ad queues the next one. Show on a
 * PlacementContent checks readiness again itself and passes a ShowResult to onFinish. The banner
 * keeps separate loaded and visible flags, which do not depend on Advertisement::Initialize.
 */
#include "platform/ads/UnityAds.h"

#include <algorithm>
#include <map>

#include "platform/ads/AdSandbox.h"
#include "platform/engine/StaticReset.h"

namespace qel::unityads {

namespace {

constexpr const char* kNetwork = "unityad";
// A placement that failed to fill tries again after this long at the least, to keep the timeline quiet.
constexpr double kRetrySeconds = 5.0;

struct Placement {
    bool ready = false;
    bool loading = false;
};

struct State {
    bool initialized = false;
    bool bannerInitialized = false;
    bool bannerReady = false;
    bool bannerVisible = false;
    std::function<void()> bannerHide;
    // The transparent comparator lets IsReady search with a string_view without building a string.
    std::map<std::string, Placement, std::less<>> placements;
};

State& state() {
    static State s;
    return s;
}

QEL_REGISTER_STATIC_RESET([] { state() = State{}; });

const char* formatOf(std::string_view placement) {
    if (placement == "video") return "interstitial";
    if (placement == "rewardedVideo") return "rewarded";
    if (placement == "banner") return "banner";
    return "interstitial";
}

// Declared ahead because startLoad and loadPlacement call each other.
void loadPlacement(const std::string& id, double delay);

void startLoad(const std::string& id) {
    Placement& p = state().placements[id];
    if (p.ready || p.loading) return;
    p.loading = true;
    AdSandbox::load(kNetwork, formatOf(id), id, {}, [id](bool filled, const std::string&) {
        // Looked up again by id, because a static reset replaces the map and would leave a
        // captured reference dangling.
        Placement& q = state().placements[id];
        q.loading = false;
        q.ready = filled;
        // A latency of 3 waits 5 seconds, a latency of 12 waits 12. The loading flag is cleared
        // first, or the retry would return early in startLoad.
        if (!filled) loadPlacement(id, std::max(kRetrySeconds, AdSandbox::plan(kNetwork, formatOf(id)).latency));
    });
}

void loadPlacement(const std::string& id, double delay) {
    AdSandbox::later(delay, [id] { startLoad(id); });
}

ShowResult resultOf(RewardOutcome o) {
    switch (o) {
        case RewardOutcome::Complete: return ShowResult::Finished;
        case RewardOutcome::Skip: return ShowResult::Skipped;
        case RewardOutcome::Fail: break;
    }
    return ShowResult::Failed;
}

}  // namespace

bool Advertisement::isSupported() { return AdSandbox::unityAdsSupported(); }

void Advertisement::Initialize(const std::string&, bool) {
    State& s = state();
    // Where ads are unsupported the flag stays false, so IsReady answers false for every id but
    // "banner".
    if (s.initialized || !isSupported()) return;
    s.initialized = true;
    startLoad("video");
    startLoad("rewardedVideo");
}

bool Advertisement::isInitialized() { return state().initialized; }

bool Advertisement::IsReady(std::string_view placementId) {
    if (placementId == "banner") return state().bannerReady;
    if (!state().initialized) return false;
    auto it = state().placements.find(placementId);
    return it != state().placements.end() && it->second.ready;
}

PlacementContent Monetization::GetPlacementContent(std::string_view placementId) {
    return PlacementContent(std::string(placementId), Advertisement::IsReady(placementId));
}

void PlacementContent::Show(std::function<void(ShowResult)> onFinish) {
    const char* format = formatOf(placementId_);
    AdSandbox::record(kNetwork, format, "show", {{"unit", placementId_}});
    auto finish = [onFinish](ShowResult r) {
        if (onFinish) onFinish(r);
    };
    Placement* p = nullptr;
    if (state().initialized) {
        auto it = state().placements.find(placementId_);
        if (it != state().placements.end() && it->second.ready) p = &it->second;
    }
    // A placement that is unknown, not ready or not initialized counts as a failed show and draws
    // no outcome from the plan.
    const RewardOutcome outcome = p ? AdSandbox::nextRewardOutcome(kNetwork, format) : RewardOutcome::Fail;
    // Cleared before the reload is queued, since startLoad returns at once for a ready placement.
    if (p) p->ready = false;
    if (outcome == RewardOutcome::Fail) {
        AdSandbox::showFailed(kNetwork, format, "Show failed", [finish] { finish(ShowResult::Failed); });
    } else {
        const std::string id = placementId_;
        const bool rewarded = id == "rewardedVideo";
        AdSandbox::present(
            kNetwork, format, [finish, outcome] { finish(resultOf(outcome)); },
            [rewarded, outcome] {
                if (rewarded && outcome == RewardOutcome::Complete) AdSandbox::record(kNetwork, "rewarded", "reward");
            });
    }
    // The reload follows a failed show too if an ad was ready; otherwise no ad was used up and
    // nothing is queued.
    if (p) loadPlacement(placementId_, 0);
}

void Banner::Initialize(const std::string&) { state().bannerInitialized = true; }

void Banner::Load(const std::string& placementId, LoadOptions options) {
    // The visible flag is read whenever this function is called, so a hidden banner is reported as
    // absent.
    AdSandbox::trackBanner(&state(), []() -> std::optional<AdSandbox::BannerOnScreen> {
        if (!state().bannerVisible) return std::nullopt;
        return AdSandbox::BannerOnScreen{kNetwork, "banner", AdSandbox::BannerOnScreen::Place::Bottom};
    });
    AdSandbox::load(kNetwork, "banner", placementId, {},
                    [options = std::move(options)](bool filled, const std::string& error) {
                        state().bannerReady = filled;
                        if (filled) {
                            if (options.loadCallback) options.loadCallback();
                        } else if (options.errorCallback) {
                            options.errorCallback(error);
                        }
                    });
}

void Banner::Show(const std::string& placementId, ShowOptions options) {
    AdSandbox::record(kNetwork, "banner", "show", {{"unit", placementId}});
    State& s = state();
    // Without a loaded banner the show ends after the record, and neither callback is kept or
    // called.
    if (!s.bannerReady) return;
    s.bannerVisible = true;
    s.bannerHide = options.hideCallback;
    AdSandbox::later(0, [cb = std::move(options.showCallback)] {
        if (cb) cb();
    });
}

void Banner::Hide(bool destroy) {
    AdSandbox::record(kNetwork, "banner", destroy ? "destroy" : "hide");
    State& s = state();
    const bool wasVisible = s.bannerVisible;
    s.bannerVisible = false;
    // A plain hide keeps the banner loaded, so Show works again without Load; after a destroy a
    // new Load must fill first.
    if (destroy) s.bannerReady = false;
    if (!wasVisible) return;
    // The callback is copied, so a Show before it runs cannot replace it. A second Hide in a row
    // does not get here.
    AdSandbox::later(0, [cb = s.bannerHide] {
        if (cb) cb();
    });
}

bool Banner::isVisible() { return state().bannerVisible; }

}  // namespace qel::unityads
