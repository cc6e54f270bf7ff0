#include "mediation/ApplovinMainMenu.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "mediation/AdsMainManagerController.h"
#include "mediation/AdsUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

using qel::applovin::AppLovin;

ApplovinMainMenu* ApplovinMainMenu::ApplovinMainMenu_ins = nullptr;

QEL_REGISTER_STATIC_RESET(ApplovinMainMenu::resetStatics);

void ApplovinMainMenu::resetStatics() { ApplovinMainMenu_ins = nullptr; }

namespace {

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        auto at = text.find(sep, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

std::string formatNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

void ApplovinMainMenu::awake() { ApplovinMainMenu_ins = this; }

void ApplovinMainMenu::start() {
    ApplovinMainMenu_ins = this;
    bannershow = false;
    if (!SDK_KEY.empty()) {
        AppLovin::SetSdkKey(SDK_KEY);
        AppLovin::InitializeSdk();
        AppLovin::SetTestAdsEnabled("false");
        // The library delivers its messages by object name. They must reach this component, so the
        // name registered is this object's (the active scene's name would match no receiver).
        AppLovin::SetUnityAdListener(gameObject().name());
        AppLovin::SetRewardedVideoUsername("demo_user");
    }
    AppLovin::PreloadInterstitial();
    AppLovin::LoadRewardedInterstitial();
    // The banner loads in the background, so that the banner walks find it ready.
    AppLovin::LoadBanner();
}

void ApplovinMainMenu::onDestroy() {
    if (ApplovinMainMenu_ins == this) ApplovinMainMenu_ins = nullptr;
}

void ApplovinMainMenu::ShowInterstitial() {
    qel::Log::write("Showing interstitial ad");
    if (AppLovin::HasPreloadedInterstitial()) AppLovin::ShowInterstitial();
}

void ApplovinMainMenu::ShowRewardedInterstitial() { AppLovin::ShowRewardedInterstitial(); }

void ApplovinMainMenu::LoadRewardedInterstitial() { AppLovin::LoadRewardedInterstitial(); }

void ApplovinMainMenu::ShowBanner() {
    qel::Log::write("Showing applovin banner ad");
    bannershow = true;
    switch (AdsUtils::bannerPosition()) {
        case AdsUtils::BannerPosition::BOTTOM:
            AppLovin::ShowAd(AppLovin::AD_POSITION_CENTER, AppLovin::AD_POSITION_BOTTOM);
            break;
        case AdsUtils::BannerPosition::TOP:
            AppLovin::ShowAd(AppLovin::AD_POSITION_CENTER, AppLovin::AD_POSITION_TOP);
            break;
    }
}

void ApplovinMainMenu::hideBanner() {
    qel::Log::write("hide applovin banner ad");
    AppLovin::HideAd();
}

void ApplovinMainMenu::onAppLovinEventReceived(const std::string& ev) {
    qel::Log::write(ev);
    // Banner readiness: the banner's load outcome always reaches the manager's flag, whether or not a
    // banner was ever shown, since the walks show an AppLovin banner only once the flag is set. A banner
    // that loads while none is meant to be on screen is hidden again.
    if (ev == "LOADED" || ev == "LOADFAILED") {
        const bool loaded = ev == "LOADED";
        if (AdsMainManagerController::instance) AdsMainManagerController::instance->is_ApLovinbaner = loaded;
        if (loaded && !bannershow) hideBanner();
        if (IsPreloadingRewardedVideo) IsPreloadingRewardedVideo = false;
        return;
    }
    if (ev.find("REWARD") != std::string::npos) {
        // "REWARDAPPROVEDINFO|<amount>|<currency>"; anything shorter or unparsable is only logged.
        const auto parts = split(ev, '|');
        if (parts.size() < 3 || parts[0] != "REWARDAPPROVEDINFO") return;
        double amount = 0;
        const auto& text = parts[1];
        const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), amount);
        if (err != std::errc{} || end != text.data() + text.size()) {
            qel::Log::write("Rewarded amount not a number: " + text);
            return;
        }
        qel::Log::write("Rewarded " + formatNumber(amount) + " " + parts[2]);
    }
}
