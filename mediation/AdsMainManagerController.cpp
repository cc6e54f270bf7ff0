/*
 * Keeps the mediation state for the run and hands each request to the code that carries it out.
 * Requests for a placement build a short-lived walk object around this manager, while shows of one
 * named network go straight to a row of the network table. Since a walk is gone when its call
 * returns, counters and loaded flags that must last live in the manager's fields. Rewards reported
 * by IronSource and AppLovin arrive here as events and meet in give_Reward.
 */
#include "mediation/AdsMainManagerController.h"

#include "mediation/AdNetworkTable.h"
#include "mediation/BannerRotation.h"
#include "mediation/InhouseFallback.h"
#include "mediation/InterstitialWalk.h"
#include "mediation/NetworkOrder.h"
#include "mediation/RewardedCascade.h"
#include "platform/ads/IronSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/StaticReset.h"

AdsMainManagerController* AdsMainManagerController::instance = nullptr;
qel::Event<> AdsMainManagerController::crossbtn;
qel::Event<> AdsMainManagerController::videocomplete;

// The events are static and would otherwise keep handlers from an earlier run, so they are cleared
// together with the pointer.
void AdsMainManagerController::resetStatics() {
    instance = nullptr;
    crossbtn.clear();
    videocomplete.clear();
}
QEL_REGISTER_STATIC_RESET(AdsMainManagerController::resetStatics);

namespace {
// The per-network shows of the configured orders, one row of the network table each.
using Manager = AdsMainManagerController;
// The pair must name a filled row, because showFromOrder calls the row's function pointers
// untested. For banners that leaves AdMob, Facebook and AppLovin, the three the methods below use.
bool show(AdKind kind, AdNetwork n, const Manager& m) { return AdNetworkTable::at(kind, n).showFromOrder(m); }
bool interstitial(AdNetwork n, const Manager& m) { return show(AdKind::Interstitial, n, m); }
bool banner(AdNetwork n, const Manager& m) { return show(AdKind::Banner, n, m); }
bool video(AdNetwork n, const Manager& m) { return show(AdKind::RewardedVideo, n, m); }
}  // namespace

void AdsMainManagerController::awake() {
    // Set in awake, not in start, so that components waking after the manager on the same object
    // can already use it.
    instance = this;
    // The adapters sit on the same object, so this one call keeps them across scene loads too.
    qel::engine().dontDestroyOnLoad(gameObject());
}

void AdsMainManagerController::start() {
    // The handler captures this, and the second argument names the manager as owner so that
    // onDestroy can remove it.
    qel::ironsource::IronSourceEvents::onRewardedVideoAdRewardedEvent().add(
        [this](const qel::ironsource::IronSourcePlacement&) { give_Reward(); }, this);
    // Banner readiness in the network table is read from the AdMob, Facebook and AppLovin flags,
    // so after this reset those banners count as not ready until a flag is set again.
    is_nativebanercheck = false;
    is_facebookbaner = false;
    is_admobbaner = false;
    is_ApLovinbaner = false;
    is_unitybanner = false;
}

void AdsMainManagerController::onDestroy() {
    // The event source is not part of this object, so a handler left behind would call into a
    // destroyed manager.
    qel::ironsource::IronSourceEvents::onRewardedVideoAdRewardedEvent().removeOwner(this);
    // Clears the pointer only if it still refers to this manager, so a later one that replaced it
    // stays registered.
    if (instance == this) instance = nullptr;
}

// The bar in the prefix test matters: "REWARDAPPROVEDINFO|10|coins" grants the reward, while a
// longer event name that merely begins with the same letters does not. Other messages are ignored.
void AdsMainManagerController::onAppLovinEventReceived(const std::string& ev) {
    // "REWARDAPPROVEDINFO|<amount>|<currency>": the video was watched to its end; the amount is the
    // game's own (the watch-video button's handler decides it), as with Chartboost.
    if (ev == "REWARDAPPROVEDINFO" || ev.starts_with("REWARDAPPROVEDINFO|")) give_Reward();
}

void AdsMainManagerController::raise_fullinster_crossbtn_Event() { if (!crossbtn.empty()) crossbtn.invoke(); }

// Drops the handlers of all subscribers at once, not just the caller's, so a screen that still
// needs the reward must add its handler again afterwards.
void AdsMainManagerController::removeall_rewardevent() { videocomplete.clear(); }

// ---------------------------------------------------------------- order store

std::string AdsMainManagerController::get_adnetworkname(int mp_id, int order) {
    return NetworkOrder::at(mp_id, order);
}

std::string AdsMainManagerController::Get_Native_Priority(std::string_view tag) {
    return NetworkOrder::nativePriority(tag);
}

// ---------------------------------------------------------------- interstitials

void AdsMainManagerController::Load_Instertitial_Selection_Ad() { InterstitialWalk(*this).request(AdType::SELECTION); }
// The three placement requests differ only in the AdType they pass. Load_Instertitial stands for
// EXIT, which is also how AdCallingHelper maps it.
void AdsMainManagerController::Load_Instertitial_GP_Ad() { InterstitialWalk(*this).request(AdType::GP); }
void AdsMainManagerController::Load_Instertitial() { InterstitialWalk(*this).request(AdType::EXIT); }
void AdsMainManagerController::Load_Splash_Ad() { InterstitialWalk(*this).splash(); }
void AdsMainManagerController::Load_BuitinInstertitial_real() { InhouseFallback(*this).run(); }

// Passes on dispatch's answer, so false covers both an unknown name and a network that is not
// ready. The name must match the row's token exactly, including case: "admob" is found, "Admob" is
// not.
bool AdsMainManagerController::show_ADnetworks(std::string_view adnetwork_Name) {
    return AdNetworkTable::dispatch(AdKind::Interstitial, *this, adnetwork_Name);
}
bool AdsMainManagerController::show_netowrkAdmob() { return interstitial(AdNetwork::Admob, *this); }
bool AdsMainManagerController::show_netowrkFB() { return interstitial(AdNetwork::Facebook, *this); }
bool AdsMainManagerController::show_netowrkUnityAd() { return interstitial(AdNetwork::Unity, *this); }
// Runs the same row as show_ADnetworks("chartboost") but skips dispatch, so the row's tokenLog
// line is not written.
bool AdsMainManagerController::show_netowrkChartboostAd() { return interstitial(AdNetwork::Chartboost, *this); }
bool AdsMainManagerController::show_netowrkIronSource() { return interstitial(AdNetwork::IronSource, *this); }
bool AdsMainManagerController::show_netowrkApplovin() { return interstitial(AdNetwork::AppLovin, *this); }

// ---------------------------------------------------------------- banners

void AdsMainManagerController::Load_Banner_Ad() { BannerRotation(*this).request(); }
void AdsMainManagerController::Load_Buitin_Banner() { BannerRotation(*this).builtin(); }
void AdsMainManagerController::hide_Banner() { BannerRotation(*this).hide(); }

// Only "admob", "fb" and "applovin" have banner rows; any other name returns false without a call
// to a network.
bool AdsMainManagerController::show_bannerNetworks(std::string_view adnetwork_Name) {
    return AdNetworkTable::dispatch(AdKind::Banner, *this, adnetwork_Name);
}
bool AdsMainManagerController::show_netowrk_banner_Admob() { return banner(AdNetwork::Admob, *this); }
bool AdsMainManagerController::show_netowrk_banner_FB() { return banner(AdNetwork::Facebook, *this); }
bool AdsMainManagerController::show_netowrk_banner_ApLovin() { return banner(AdNetwork::AppLovin, *this); }

// ---------------------------------------------------------------- rewarded video

void AdsMainManagerController::loadReward_VideoAd() { RewardedCascade(*this).request(); }
void AdsMainManagerController::Load_RewardedVideoAd() { RewardedCascade(*this).olderCascade(); }
void AdsMainManagerController::Load_BuiltinVideo() { RewardedCascade(*this).builtin(); }
// The common end for the reward handlers registered above, so a change to how rewards are given
// applies to both networks.
void AdsMainManagerController::give_Reward() { RewardedCascade(*this).giveReward(); }
void AdsMainManagerController::Request_RewardedVideoAd() { RewardedCascade(*this).preload(); }

// "startapp" returns false here, as StartApp's video row has no token.
bool AdsMainManagerController::show_VideoNetworks(std::string_view adnetwork_Name) {
    return AdNetworkTable::dispatch(AdKind::RewardedVideo, *this, adnetwork_Name);
}
bool AdsMainManagerController::show_netowrk_video_Admob() { return video(AdNetwork::Admob, *this); }
bool AdsMainManagerController::show_netowrk_video_FB() { return video(AdNetwork::Facebook, *this); }
bool AdsMainManagerController::show_netowrk_video_UnityAd() { return video(AdNetwork::Unity, *this); }
bool AdsMainManagerController::show_netowrk_video_Chartboost() { return video(AdNetwork::Chartboost, *this); }
bool AdsMainManagerController::show_netowrk_video_IronSource() { return video(AdNetwork::IronSource, *this); }
bool AdsMainManagerController::show_netowrk_video_Applovin() { return video(AdNetwork::AppLovin, *this); }
