/*
 * Holds at most one loaded ad, of either type, and shows it once on request. A load's callback
 * updates that slot and then tells the listener; a show empties the slot before presenting.
 * Listeners are held weakly, so the caller must keep them alive to hear anything. The splash takes
 * its own path and does not touch the slot.
 */
#include "platform/ads/StartApp.h"

#include <optional>

#include "platform/ads/AdSandbox.h"
#include "platform/engine/StaticReset.h"

namespace qel::startapp {

namespace {

constexpr const char* kNetwork = "startapp";

struct State {
    std::optional<AdType> loaded;  // the ad the library would show now
    std::weak_ptr<IVideoListener> video;
};

State& state() {
    static State s;
    return s;
}

QEL_REGISTER_STATIC_RESET([] { state() = State{}; });

const char* formatOf(AdType t) { return t == AdType::REWARDED_VIDEO ? "rewarded" : "interstitial"; }

}  // namespace

void StartAppWrapper::loadAd(AdType type, std::shared_ptr<IAdEventListener> listener) {
    std::weak_ptr<IAdEventListener> weak = listener;
    AdSandbox::load(kNetwork, formatOf(type), std::nullopt, {},
                    [type, weak](bool filled, const std::string&) {
                        // A filled load replaces whatever was held, so a rewarded video arriving
                        // after an interstitial is the one shown. A failed load clears the slot
                        // only if it holds the same type: a failed rewarded load leaves an
                        // interstitial in place.
                        if (filled) {
                            state().loaded = type;
                        } else if (state().loaded == type) {
                            state().loaded.reset();
                        }
                        if (auto l = weak.lock()) {
                            if (filled) {
                                l->onReceiveAd();
                            } else {
                                l->onFailedToReceiveAd();
                            }
                        }
                    });
}

bool StartAppWrapper::showAd(std::shared_ptr<IAdDisplayListener> listener) {
    State& s = state();
    // With nothing loaded there is no type to name, so the attempt is recorded as an interstitial.
    const char* format = s.loaded ? formatOf(*s.loaded) : "interstitial";
    AdSandbox::record(kNetwork, format, "show");
    if (!s.loaded) return false;
    // Copied before the reset empties the slot, because the callbacks still need the type.
    const AdType type = *s.loaded;
    s.loaded.reset();
    std::weak_ptr<IAdDisplayListener> display = listener;
    const RewardOutcome outcome =
        type == AdType::REWARDED_VIDEO ? AdSandbox::nextRewardOutcome(kNetwork, format) : RewardOutcome::Complete;
    if (outcome == RewardOutcome::Fail) {
        AdSandbox::showFailed(kNetwork, format, "Show failed");
        return true;
    }
    AdSandbox::later(0, [display] {
        if (auto l = display.lock()) l->adDisplayed();
    });
    AdSandbox::present(
        kNetwork, format,
        [display] {
            if (auto l = display.lock()) l->adHidden();
        },
        [type, outcome] {
            if (type != AdType::REWARDED_VIDEO || outcome != RewardOutcome::Complete) return;
            AdSandbox::record(kNetwork, "rewarded", "reward");
            // The video listener is looked up when the video completes, so one set during playback
            // gets the call; the display listener is fixed at the show.
            if (auto v = state().video.lock()) v->onVideoCompleted();
        });
    return true;
}

void StartAppWrapper::setVideoListener(std::shared_ptr<IVideoListener> listener) { state().video = listener; }

void StartAppWrapper::showSplash() {
    AdSandbox::record(kNetwork, "splash", "show");
    AdSandbox::splashAsked(kNetwork);
    // The splash ad is fetched and shown in one go: whether it fills is known a latency later.
    const bool filled = AdSandbox::nextFill(kNetwork, "splash");
    // The fill is decided before the wait and only acted on after it. Both outcomes report
    // splashAnswered first, matching the splashAsked above.
    AdSandbox::later(AdSandbox::plan(kNetwork, "splash").latency, [filled] {
        AdSandbox::splashAnswered(kNetwork, filled);
        if (!filled) {
            AdSandbox::record(kNetwork, "splash", "failed", {{"error", "No fill"}});
            return;
        }
        AdSandbox::record(kNetwork, "splash", "loaded");
        // The empty function means that nothing is run here when the splash closes.
        AdSandbox::present(kNetwork, "splash", std::function<void()>{});
    });
}

bool StartAppWrapper::hasLoadedAd() { return state().loaded.has_value(); }

}  // namespace qel::startapp
