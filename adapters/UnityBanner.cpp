/*
 * Shows the Unity Ads "banner" placement once it is ready. ShowUnityBanner records the wish in
 * unitybannershow and starts a polling routine; the library's show callback then sets the
 * manager's is_unitybanner. The two flags can differ for a while, since one means asked for and
 * the other means shown.
 */
#include "adapters/UnityBanner.h"

#include "mediation/AdsMainManagerController.h"
#include "platform/ads/UnityAds.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "sdk/AdIDs.h"

using qel::unityads::Advertisement;
using qel::unityads::Banner;

UnityBanner* UnityBanner::BannerAds_ins = nullptr;

QEL_REGISTER_STATIC_RESET(UnityBanner::resetStatics);

void UnityBanner::resetStatics() { BannerAds_ins = nullptr; }

void UnityBanner::start() {
    unitybannershow = false;
    // Published in start, so BannerAds_ins is null until start has run.
    BannerAds_ins = this;
    Banner::Initialize(QelAdSdk::AdIDs::UnityAdID.value_or(""));
}

void UnityBanner::onDestroy() {
    if (BannerAds_ins == this) BannerAds_ins = nullptr;
}

void UnityBanner::LoadBanner() {
    // A successful load is only logged and does not show the banner; a failed one tells the
    // manager that there is none.
    Banner::Load("banner", Banner::LoadOptions{
                               [] { qel::Log::write("unityBannerLoad"); },
                               [](const std::string&) {
                                   qel::Log::write("unityBannerLoad error");
                                   AdsMainManagerController::instance->is_unitybanner = false;
                               },
                           });
}

void UnityBanner::ShowUnityBanner() {
    unitybannershow = true;
    startRoutine(ShowBannerWhenReady());
}

// Checks first and then every half second, with no time limit, so a banner that is already ready
// appears without waiting.
qel::Routine UnityBanner::ShowBannerWhenReady() {
    while (!Advertisement::IsReady("banner")) co_await qel::WaitForSeconds{0.5};
    Banner::Show("banner", Banner::ShowOptions{
                               [] {
                                   qel::Log::write("unityBannerShow");
                                   AdsMainManagerController::instance->is_unitybanner = true;
                               },
                               [] { qel::Log::write("unityBannerhide"); },
                           });
}

void UnityBanner::HideBanner() {
    unitybannershow = false;
    // In the Unity banner API this argument asks for the banner to be destroyed as well; false
    // only hides it.
    Banner::Hide(false);
}
