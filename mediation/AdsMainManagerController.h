#pragma once
// The mediation manager: every screen asks it for interstitials, banners and rewarded videos per
// placement; it walks the configured network order (or a round-robin cycle), shows the first ready
// network, asks the others to load, and falls back on the in-house ads. Long-lived, one per run.
// It holds the state the walks share and keeps their names; the walks themselves are InterstitialWalk,
// InhouseFallback, BannerRotation and RewardedCascade, and every network call is in AdNetworkTable.

#include <string>
#include <string_view>

#include "platform/ads/AppLovin.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

// It also hears the AppLovin library's messages, which reach every receiver on the ad-manager object,
// to grant AppLovin rewards (see onAppLovinEventReceived).
class AdsMainManagerController : public qel::Component, public qel::applovin::AppLovinEventReceiver {
public:
    // Placement kind of an interstitial request.
    enum class AdType : int { SELECTION = 0, GP = 1, EXIT = 2 };

    // The one manager; set when its object is created.
    static AdsMainManagerController* instance;
    // Raised when an in-house full-screen ad (image or GIF) is closed with its cross button.
    static qel::Event<> crossbtn;
    // Raised when a rewarded video has earned its reward.
    static qel::Event<> videocomplete;

    // Interstitial round robin and budgets; kept for the whole run.
    int total_AdNetwork = 6;
    int count_Network = 0;
    int max_attempt = 0;
    int total_attempt = 12;
    // In-house fallback: stage to start at, stages tried, stage budget.
    int lastattempt = 0;
    int countlastattempt = 0;
    int lasttotalattempt = 6;

    // Banner loaded flags, written by the adapters' callbacks.
    bool is_admobbaner = false;
    bool is_facebookbaner = false;
    bool is_ApLovinbaner = false;
    bool is_unitybanner = false;
    // A native ad panel covers the banner area; menus read it before asking for a banner again.
    bool is_nativebanercheck = false;
    // Banner round-robin state: 0 AdMob, 2 Facebook, 3 AppLovin (1 hands over to Facebook).
    int ban_attempt = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // --- interstitials ---
    void Load_Instertitial_Selection_Ad();
    void Load_Instertitial_GP_Ad();
    void Load_Instertitial();
    void Load_Splash_Ad();
    void Load_BuitinInstertitial_real();
    // Shows an interstitial of the named network; false when nothing was shown.
    bool show_ADnetworks(std::string_view adnetwork_Name);
    bool show_netowrkAdmob();
    bool show_netowrkFB();
    bool show_netowrkUnityAd();
    bool show_netowrkChartboostAd();
    bool show_netowrkIronSource();
    bool show_netowrkApplovin();

    // --- order store ---
    // Token at `order` of placement `mp_id`, or "no_namefound".
    static std::string get_adnetworkname(int mp_id, int order);
    // First network of the native order for a panel tag.
    std::string Get_Native_Priority(std::string_view tag);

    // --- banners ---
    void Load_Banner_Ad();
    bool show_bannerNetworks(std::string_view adnetwork_Name);
    bool show_netowrk_banner_Admob();
    bool show_netowrk_banner_FB();
    bool show_netowrk_banner_ApLovin();
    void Load_Buitin_Banner();
    void hide_Banner();

    // --- rewarded video ---
    void loadReward_VideoAd();
    void Load_RewardedVideoAd();
    bool show_VideoNetworks(std::string_view adnetwork_Name);
    bool show_netowrk_video_Admob();
    bool show_netowrk_video_FB();
    bool show_netowrk_video_UnityAd();
    bool show_netowrk_video_Chartboost();
    bool show_netowrk_video_IronSource();
    bool show_netowrk_video_Applovin();
    void Load_BuiltinVideo();
    void give_Reward();
    void Request_RewardedVideoAd();
    void removeall_rewardevent();
    // IronSource and AppLovin rewarded videos are offered by the walks as rewarded, so a video watched
    // to its end grants the reward through give_Reward, as every other network's completion does. Their
    // listeners only log; the manager hears the reward events itself.
    void onAppLovinEventReceived(const std::string& ev) override;

    // --- events ---
    void raise_fullinster_crossbtn_Event();

    static void resetStatics();
};
