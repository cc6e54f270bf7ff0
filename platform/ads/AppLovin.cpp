/*
 * Keeps one process-wide State for three ad formats and turns the game's static calls into sandbox
 * loads and shows. A load sets a loading flag; its later answer clears that flag, sets the ready
 * or loaded flag and sends the listener a text event. Showing an interstitial or rewarded ad uses
 * up its ready flag, so the next show needs a new load, while a loaded banner stays loaded through
 * hiding and showing. Events go out from sandbox deliveries, not from inside the game's own call.
 */
#include "platform/ads/AppLovin.h"

#include "platform/ads/AdSandbox.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"

namespace qel::applovin {

namespace {

constexpr const char* kNetwork = "applovin";

struct State {
    std::string sdkKey, listener, testAds, userName;
    bool initialized = false;
    // At most one flag of this pair is true, as with the rewarded pair: a load starts only when
    // both are false, and its answer clears the first before setting the other.
    bool interReady = false, interLoading = false;
    bool rewardedReady = false, rewardedLoading = false;
    bool bannerLoaded = false, bannerLoading = false, bannerVisible = false, showWhenLoaded = false;
    float x = 0, y = 0;
};

State& state() {
    static State s;
    return s;
}

// Assigns in place, so the address used as the banner's tracking key stays the same. The loading
// flags must be cleared too: a new run drops pending answers, and a flag left set would block
// later loads.
QEL_REGISTER_STATIC_RESET([] { state() = State{}; });

// Delivered like the library's messages: by object name, at the moment of delivery.
void send(const std::string& ev) {
    const std::string& name = state().listener;
    if (name.empty()) return;
    GameObject* target = Engine::instance().find(name);
    if (!target) return;
    for (const auto& c : target->components()) {
        // A destroyed component can still be in the list and must not hear events. Several live
        // receivers on the object each get the text.
        if (c->isDestroyed()) continue;
        if (auto* r = dynamic_cast<AppLovinEventReceiver*>(c.get())) r->onAppLovinEventReceived(ev);
    }
}

void sendLater(std::string ev) {
    AdSandbox::later(0, [ev = std::move(ev)] { send(ev); });
}

void loadBanner() {
    State& s = state();
    // Tracked before the early return below, because probes go with the app run. The key is the
    // same each time, so a repeat replaces the probe instead of adding a second banner.
    AdSandbox::trackBanner(&s, []() -> std::optional<AdSandbox::BannerOnScreen> {
        const State& st = state();
        if (!st.bannerVisible) return std::nullopt;
        using Place = AdSandbox::BannerOnScreen::Place;
        // Only an exact AD_POSITION_TOP (-40000) gives Top; any other y, such as 0 or
        // AD_POSITION_CENTER, gives Bottom.
        return AdSandbox::BannerOnScreen{kNetwork, "banner", st.y == AppLovin::AD_POSITION_TOP ? Place::Top : Place::Bottom};
    });
    if (s.bannerLoading) return;
    s.bannerLoading = true;
    // No unit is passed, which selects the pair's plan; an empty string would instead be an ad
    // unit that always fails.
    AdSandbox::load(kNetwork, "banner", std::nullopt, {}, [](bool filled, const std::string&) {
        State& st = state();
        st.bannerLoading = false;
        st.bannerLoaded = filled;
        // Serves a ShowAd that came before the fill. HideAd clears the wish, so a banner hidden
        // while loading stays hidden when it fills.
        if (filled && st.showWhenLoaded) st.bannerVisible = true;
        if (!filled) st.bannerVisible = false;
        send(filled ? "LOADED" : "LOADFAILED");
    });
}

}  // namespace

void AppLovin::SetSdkKey(const std::string& sdkKey) { state().sdkKey = sdkKey; }
void AppLovin::InitializeSdk() { state().initialized = true; }
void AppLovin::SetTestAdsEnabled(const std::string& enabled) { state().testAds = enabled; }
// Only the name is kept, so the object may be created later. An empty name turns events off.
void AppLovin::SetUnityAdListener(const std::string& gameObjectName) { state().listener = gameObjectName; }
void AppLovin::SetRewardedVideoUsername(const std::string& userName) { state().userName = userName; }

void AppLovin::PreloadInterstitial() {
    State& s = state();
    if (s.interLoading || s.interReady) {
        AdSandbox::recordCoalescedLoad(kNetwork, "interstitial");
        return;
    }
    s.interLoading = true;
    AdSandbox::load(kNetwork, "interstitial", std::nullopt, {}, [](bool filled, const std::string&) {
        state().interLoading = false;
        state().interReady = filled;
        send(filled ? "LOADEDINTER" : "LOADINTERFAILED");
    });
}

bool AppLovin::HasPreloadedInterstitial() { return state().interReady; }

void AppLovin::ShowInterstitial() {
    AdSandbox::record(kNetwork, "interstitial", "show");
    State& s = state();
    // Without a ready ad the call leaves just its "show" record: no event, nothing on screen.
    if (!s.interReady) return;
    s.interReady = false;
    sendLater("DISPLAYEDINTER");
    AdSandbox::present(kNetwork, "interstitial", [] { send("HIDDENINTER"); });
}

void AppLovin::LoadRewardedInterstitial() {
    State& s = state();
    if (s.rewardedLoading || s.rewardedReady) {
        AdSandbox::recordCoalescedLoad(kNetwork, "rewarded");
        return;
    }
    s.rewardedLoading = true;
    AdSandbox::load(kNetwork, "rewarded", std::nullopt, {}, [](bool filled, const std::string&) {
        state().rewardedLoading = false;
        state().rewardedReady = filled;
        send(filled ? "LOADEDREWARDED" : "LOADREWARDEDFAILED");
    });
}

bool AppLovin::IsIncentInterstitialReady() { return state().rewardedReady; }

void AppLovin::ShowRewardedInterstitial() {
    AdSandbox::record(kNetwork, "rewarded", "show");
    State& s = state();
    if (!s.rewardedReady) return;
    s.rewardedReady = false;
    const RewardOutcome outcome = AdSandbox::nextRewardOutcome(kNetwork, "rewarded");
    if (outcome == RewardOutcome::Fail) {
        // The ready flag is already spent, so a failed video also needs a new load. The listener
        // hears HIDDENREWARDED without DISPLAYEDREWARDED or a reward event.
        AdSandbox::showFailed(kNetwork, "rewarded", "Video failed to play", [] { send("HIDDENREWARDED"); });
        return;
    }
    sendLater("DISPLAYEDREWARDED");
    AdSandbox::present(
        kNetwork, "rewarded", [] { send("HIDDENREWARDED"); },
        [outcome] {
            // Runs just before the close callback, so the listener learns of the reward or
            // rejection before HIDDENREWARDED.
            if (outcome == RewardOutcome::Complete) {
                AdSandbox::record(kNetwork, "rewarded", "reward");
                send("REWARDAPPROVEDINFO|10|coins");
            } else {
                send("REWARDREJECTED");
            }
        });
}

void AppLovin::LoadBanner() {
    if (state().bannerLoaded) {
        AdSandbox::recordCoalescedLoad(kNetwork, "banner");
        return;
    }
    loadBanner();
}

void AppLovin::ShowAd(float x, float y) {
    AdSandbox::record(kNetwork, "banner", "show", {{"x", static_cast<double>(x)}, {"y", static_cast<double>(y)}});
    State& s = state();
    s.x = x;
    s.y = y;
    s.showWhenLoaded = true;
    if (s.bannerLoaded) {
        s.bannerVisible = true;
        sendLater("DISPLAYED");
    } else {
        // With a load already in flight this starts no second one; showWhenLoaded, set above, lets
        // the pending answer show the banner.
        loadBanner();
    }
}

void AppLovin::HideAd() {
    AdSandbox::record(kNetwork, "banner", "hide");
    State& s = state();
    s.showWhenLoaded = false;
    const bool was = s.bannerVisible;
    s.bannerVisible = false;
    // HIDDEN is sent only if the banner was visible, so hiding twice sends it once.
    if (was) sendLater("HIDDEN");
}

bool AppLovin::isBannerVisible() { return state().bannerVisible; }
float AppLovin::bannerX() { return state().x; }
float AppLovin::bannerY() { return state().y; }
const std::string& AppLovin::listenerName() { return state().listener; }
const std::string& AppLovin::testAdsSetting() { return state().testAds; }

}  // namespace qel::applovin
