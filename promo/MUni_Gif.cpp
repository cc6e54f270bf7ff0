/*
 * Fills a promotion slot with a random cached GIF when enabled, or activates the icon object and
 * turns itself off.
 */
#include "promo/MUni_Gif.h"

#include "inhouse/InhouseScenes.h"
#include "mediation/AdsMainManagerController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "promo/MyGifHandler.h"
#include "promo/MyGifImage.h"
#include "sdk/HalvornAds.h"

using QelAdSdk::HalvornAds;

void MUni_Gif::onEnable() {
    if (HalvornAds::isBackFilledEnabled && !HalvornAds::arlistgif.empty()) {
        if (!MyGifHandler::instance) return;  // no cache in this run: the slot stays as it is
        // With an empty cache the handler remembers the widget and returns null, then serves it
        // once a GIF has loaded.
        if (auto gif = MyGifHandler::instance->GetRandomGif(m_uniGifImage); gif && m_uniGifImage)
            m_uniGifImage->DisplayMyGif(std::move(gif));
        return;
    }
    if (switchAdicon) switchAdicon->setActive(true);
    gameObject().setActive(false);
}

void MUni_Gif::OnGifaddicon() {
    if (m_uniGifImage) m_uniGifImage->OnClick();
}

void MUni_Gif::OnSceneExitbtn() {
    // Raised before the unload starts, so listeners run while this scene is still loaded.
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->raise_fullinster_crossbtn_Event();
    qel::engine().scenes().unloadSceneAsync(inhouse::kGifScene);
}
