/*
 * Builds the one object that carries the mediation manager and the network adapters. The
 * components are added inside a deferred build, so their order and their fields are settled before
 * they wake. The manager's static instance doubles as the record that the object exists.
 */
#include "mediation/AdManagerObject.h"

#include "adapters/AdsChartboostController.h"
#include "adapters/AdsFBInterstitialController.h"
#include "adapters/AdsFB_BannerController.h"
#include "adapters/AdsFB_RewardVideoController.h"
#include "adapters/AdsStartappAdController.h"
#include "adapters/AdsUnityAdsController.h"
#include "adapters/UnityBanner.h"
#include "mediation/AdsMainManagerController.h"
#include "mediation/AdsManagerMainMenu.h"
#include "mediation/AdsUtils.h"
#include "mediation/ApplovinMainMenu.h"
#include "mediation/IronSourceInterstitialListener.h"
#include "mediation/IronSourceRewardedVideoListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {
// The AppLovin SDK key of this deployment, as the template carries it.
constexpr const char* kAppLovinSdkKey = "qel-applovin-sdk-key";
}  // namespace

qel::GameObject& createAdManagerObject() {
    // The manager's awake sets instance and its onDestroy clears it, so a call after the object
    // was destroyed builds a new one.
    if (AdsMainManagerController::instance) return AdsMainManagerController::instance->gameObject();
    qel::GameObject* object = nullptr;
    // The lambda fills object by reference, and the return below relies on it having run by then.
    qel::engine().buildDeferred([&] {
        object = &qel::engine().create(kAdManagerObjectName);
        // The manager first: every adapter that wakes after it finds `instance` set.
        object->addComponent<AdsMainManagerController>();
        object->addComponent<AdsUtils>();
        object->addComponent<AdsManagerMainMenu>();
        object->addComponent<AdsFBInterstitialController>();
        object->addComponent<AdsFB_RewardVideoController>();
        object->addComponent<AdsFB_BannerController>();
        object->addComponent<AdsUnityAdsController>();
        object->addComponent<UnityBanner>();
        object->addComponent<AdsChartboostController>();
        object->addComponent<AdsStartappAdController>();
        // The key is assigned within the deferred build so that it is in place when the wrapper
        // wakes; moved after the build, it would come too late for that.
        object->addComponent<ApplovinMainMenu>().SDK_KEY = kAppLovinSdkKey;
        object->addComponent<IronSourceInterstitialListener>();
        object->addComponent<IronSourceRewardedVideoListener>();
    });
    return *object;
}
