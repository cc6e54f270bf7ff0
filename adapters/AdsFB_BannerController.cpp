/*
 * Loads the 50-point Audience Network banner and places it at the edge AdsUtils reports. Whether a
 * banner is loaded is recorded in the main manager's is_facebookbaner: the load callbacks write
 * it, and loadbanner, showBanner and DestroyBanner test it first. The usual path is loadbanner,
 * the load callback, showBanner, then DestroyBanner, which clears the flag so that loadbanner can
 * load again. The main manager's instance must therefore exist before start runs.
 */
#include "adapters/AdsFB_BannerController.h"

#include "mediation/AdsMainManagerController.h"
#include "mediation/AdsManagerMainMenu.h"
#include "mediation/AdsUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "sdk/AdIDs.h"

using QelAdSdk::AdIDs;

AdsFB_BannerController* AdsFB_BannerController::instance = nullptr;

QEL_REGISTER_STATIC_RESET(AdsFB_BannerController::resetStatics);

void AdsFB_BannerController::resetStatics() { instance = nullptr; }

// The library's banner size for the 50-point banner, in its layout units.
static constexpr double kBannerHeight = 50;

void AdsFB_BannerController::awake() {
    instance = this;
    qel::engine().dontDestroyOnLoad(gameObject());
}

void AdsFB_BannerController::start() {
    is_fb_bannershow = false;
    loadbanner();
}

void AdsFB_BannerController::loadbanner() {
    if (!AdsMainManagerController::instance->is_facebookbaner) LoadBanner();
}

// Loads without testing the manager's flag; loadbanner is the guarded entry.
void AdsFB_BannerController::LoadBanner() {
    // A previous view is not disposed here; DestroyBanner disposes the one on screen.
    auto view = std::make_shared<qel::audience::AdView>(AdIDs::FBBannerID.value_or(""),
                                                        qel::audience::AdSize::BANNER_HEIGHT_50);
    adView = view;
    view->Register(gameObject());
    // These callbacks capture nothing and reach the managers through their static instances, so
    // they do not depend on this component still being alive.
    view->AdViewDidLoad = [] {
        qel::Log::write("Ad view loaded.");
        AdsMainManagerController::instance->is_facebookbaner = true;
    };
    view->AdViewDidFailWithError = [](const std::string& error) {
        AdsMainManagerController::instance->is_facebookbaner = false;
        qel::Log::write("Ad view failed to load with error: " + error);
    };
    view->AdViewWillLogImpression = [] { qel::Log::write("Ad view logged impression."); };
    view->AdViewDidClick = [] {
        qel::Log::write("Ad view clicked.");
        // A tap hides the banner through the main menu manager rather than by calling
        // DestroyBanner directly.
        AdsManagerMainMenu::instance->hidebanner();
    };
    view->LoadAd();
}

void AdsFB_BannerController::showBanner() {
    if (!AdsMainManagerController::instance->is_facebookbaner) return;
    qel::Log::write("Showing facebook banner ad");
    is_fb_bannershow = true;
    if (!adView) return;
    switch (AdsUtils::bannerPosition()) {
        case AdsUtils::BannerPosition::BOTTOM:
            // Show takes the distance of the banner's top edge from the top of the screen, in
            // layout units. A converted screen height of 640 gives 640 - 50 = 590, which sets the
            // banner flush with the bottom.
            adView->Show(qel::audience::AdUtility::convert(qel::audience::AdUtility::height()) - kBannerHeight);
            break;
        case AdsUtils::BannerPosition::TOP:
            adView->Show(0);
            break;
    }
}

void AdsFB_BannerController::DestroyBanner() {
    if (!adView || !AdsMainManagerController::instance->is_facebookbaner) return;
    is_fb_bannershow = false;
    // adView still points at the disposed view after this method; the cleared flag makes
    // showBanner return before touching it.
    AdsMainManagerController::instance->is_facebookbaner = false;
    adView->Dispose();
}
