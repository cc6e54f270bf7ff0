/*
 * Serves a request from in-house stages when no network had an ad: a StartApp interstitial, then a
 * GIF scene, then a full-screen picture scene, wrapping round until one shows or the budget is
 * spent. The next stage and the count of stages tried live in the manager, so a later request
 * resumes where the last one stopped.
 */
#include "mediation/InhouseFallback.h"

#include "inhouse/FuLLInster_ImageSaver.h"
#include "inhouse/InhouseScenes.h"
#include "mediation/AdNetworkTable.h"
#include "mediation/PlacementTrace.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "promo/MyGifHandler.h"
#include "sdk/HalvornAds.h"

using QelAdSdk::HalvornAds;

bool InhouseFallback::stageSpent() {
    // At or past the budget: a budget lowered below the count must still end the call.
    if (manager_.countlastattempt < manager_.lasttotalattempt) return false;
    // Only the count restarts; the stage stays, so the next request has a full budget but
    // continues the rotation.
    manager_.countlastattempt = 0;
    PlacementTrace::unserved("nothing was ready and the in-house fallback's budget of stages is spent");
    PlacementTrace::fellBack(FallbackStage::Nothing);
    return true;
}

void InhouseFallback::openScene(int buildIndex) {
    // The banner goes first, since the additive load keeps the current scene in place under the
    // ad.
    manager_.hide_Banner();
    qel::engine().scenes().loadScene(buildIndex, qel::LoadSceneMode::Additive);
    manager_.countlastattempt = 0;
}

// With the default budget of 6, starting at stage 0 and nothing ready, the first pass counts 1, 2,
// 3 and wraps; the second counts 4, 5, 6 and ends at the picture stage, leaving stage at 3 and the
// count at 0.
void InhouseFallback::run() {
    int& stage = manager_.lastattempt;
    while (true) {
        qel::Log::write("static fullscreen AD");
        HalvornAds::SendAnalyticsEvent("ADShow Not AT ALL");
        if (stage == 0) {
            // Advancing before the attempt makes a failure run on into the next block of the same
            // pass, and a success start the next request one stage further.
            stage = 1;
            ++manager_.countlastattempt;
            if (HalvornAds::AD_DisableStartApp) {
                PlacementTrace::unserved("the in-house fallback is switched off (DisableStartApp)");
                PlacementTrace::fellBack(FallbackStage::Nothing);
                // This exit keeps the count, so the stage tried here still weighs on the next
                // request's budget.
                return;
            }
            const AdNetworkCalls& startApp = AdNetworkTable::startAppInterstitial();
            if (startApp.offer(manager_, startApp.orderEvent)) {
                manager_.countlastattempt = 0;
                PlacementTrace::fellBack(FallbackStage::StartApp);
                return;
            }
            PlacementTrace::skipped("fallback stage 1 (StartApp interstitial): not ready");
            if (stageSpent()) return;
        }
        if (stage == 1) {
            stage = 2;
            ++manager_.countlastattempt;
            if (!HalvornAds::arlistgif.empty() && MyGifHandler::loadedCount() > 0) {
                HalvornAds::SendAnalyticsEvent("ADShow Gif");
                openScene(inhouse::kGifScene);
                PlacementTrace::fellBack(FallbackStage::Gif);
                return;
            }
            PlacementTrace::skipped(HalvornAds::arlistgif.empty() ? "fallback stage 2 (GIF): the configuration lists no GIF"
                                                                  : "fallback stage 2 (GIF): no GIF is loaded");
            if (stageSpent()) return;
        }
        if (stage == 2) {
            stage = 3;
            ++manager_.countlastattempt;
            if (!HalvornAds::arlistfullinster.empty() && FuLLInster_ImageSaver::firstAvailable()) {
                HalvornAds::SendAnalyticsEvent("ADShow fullscreen");
                openScene(inhouse::kFullScreenScene);
                PlacementTrace::fellBack(FallbackStage::FullScreen);
                return;
            }
            PlacementTrace::skipped(HalvornAds::arlistfullinster.empty()
                                        ? "fallback stage 3 (full-screen picture): the configuration lists none"
                                        : "fallback stage 3 (full-screen picture): no picture is cached");
            if (stageSpent()) return;
        }
        // Stage 3 (and any stage value a scene may have set out of range) wraps to StartApp.
        stage = 0;
        // A pass entered at stage 3 or out of range counts nothing, so this check ends it if the
        // count already meets the budget.
        if (stageSpent()) return;
    }
}
