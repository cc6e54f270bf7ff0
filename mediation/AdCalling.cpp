#include "mediation/AdCalling.h"

#include "mediation/AdCallingHelper.h"
#include "platform/engine/Log.h"
#include "sdk/HalvornAds.h"

void AdCalling::showAd(AdsMainManagerController::AdType order) {
    QelAdSdk::HalvornAds::SendAnalyticsEvent("Direct Ad Calling Without Mopub");
    // A scene without a helper (or one between scene loads) has nobody to carry the request.
    if (!AdCallingHelper::AdCallingHelper_ins) {
        qel::Log::write("AdCalling: no AdCallingHelper in the scene, ad request dropped");
        return;
    }
    AdCallingHelper::AdCallingHelper_ins->ShowAd(order);
}
