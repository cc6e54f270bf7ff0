/*
 * Runs the splash's promotion sequence, from the native dialog to whatever follows it.
 * OnDialogPopUp fills and shows the dialog; the answer comes back through AndroidDialog's event to
 * OnDialogPopupComplete, which closes the splash's panels, restarts the clock and schedules cross.
 * cross then chooses between the full-screen image and the next ad step. Answers arrive only while
 * the component is enabled, since the subscription lasts from onEnable to onDisable.
 */
#include "inhouse/PopupView.h"

#include "inhouse/AndroidDialog.h"
#include "inhouse/FuLLInster_ImageSaver.h"
#include "inhouse/FullInster_ImageController.h"
#include "inhouse/InhouseScenes.h"
#include "inhouse/NativeDialog.h"
#include "platform/android/UriOpener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "sdk/AdIDs.h"
#include "sdk/HalvornAds.h"
#include "startup/Merrowlocal.h"
#include "startup/StoreWebPages.h"

using QelAdSdk::AdIDs;
using QelAdSdk::HalvornAds;

PopupView* PopupView::PopupView_ins = nullptr;
QEL_REGISTER_STATIC_RESET(PopupView::resetStatics);

void PopupView::onEnable() {
    qel::Log::write("Native Enabled");
    // The callback captures this, so it is registered with this as owner; onDisable removes it by
    // that key, and no answer is delivered to a component that is gone.
    AndroidDialog::onDialogPopupComplete.add([this](MessageState state) { OnDialogPopupComplete(state); }, this);
}

void PopupView::onDisable() { AndroidDialog::onDialogPopupComplete.removeOwner(this); }

void PopupView::start() {
    PopupView_ins = this;
    qel::Log::write("Native Start");
}

void PopupView::onDestroy() {
    // A newer instance may already have registered itself in start, and its pointer must survive
    // the destruction of the old one.
    if (PopupView_ins == this) PopupView_ins = nullptr;
}

void PopupView::OnDialogPopUp() {
    // Selects only the game name and the address; title and body text are the same for both. Unset
    // texts become empty, so a body of "Try" without a name gives "Try " with the joining space.
    const bool local = HalvornAds::NativeLocalFlag;
    const std::string title = AdIDs::NativeTitle.value_or("");
    const std::string message =
        AdIDs::NativeBodyText.value_or("") + " " +
        (local ? AdIDs::LocalNativeGameName : AdIDs::NativeGameName).value_or("");
    NativeDialog dialog(title, message);
    // The store's web page, the package encoded as its id parameter.
    dialog.SetUrlString(StoreWebPages::appPage((local ? AdIDs::LocalNativeURL : AdIDs::NativeURL).value_or("")));
    dialog.init();
}

void PopupView::OnDialogPopupComplete(MessageState state) {
    // Other answers are ignored entirely: the panels stay as they are and the sequence does not
    // advance.
    if (state != MessageState::OK && state != MessageState::Cancel) return;
    qel::Log::write(state == MessageState::OK ? "OK button pressed" : "Cancel button pressed");
    if (Merrowlocal* splash = Merrowlocal::Merrowlocal_ins) {
        if (splash->NativePopup) splash->NativePopup->setActive(false);
        if (splash->panelhomead) splash->panelhomead->setActive(false);
    }
    qel::Time::setTimeScale(1);
    invoke("cross", 1, [this] { cross(); });
}

void PopupView::cross() {
    if (HalvornAds::AD_FullScreenHomeFlag && FuLLInster_ImageSaver::firstAvailable()) {
        qel::Time::setTimeScale(1);
        Merrowlocal::admanagercreated = false;
        // Set before the scene is loaded, because the image controller consumes it while starting.
        // The clock is stopped after the load, and the controller's close or image button starts
        // it again.
        FullInster_ImageController::isLoadingScene = true;
        FullScreenAd();
        qel::Time::setTimeScale(0);
        return;
    }
    qel::Time::setTimeScale(1);
    Merrowlocal* splash = Merrowlocal::Merrowlocal_ins;
    if (!HalvornAds::AD_DisableStartApp) {
        if (splash) splash->ShowStartApp();
    } else {
        Merrowlocal::ShowstartAppFlag = "no";
        if (splash) splash->laodfbantivead();
    }
}

void PopupView::crossShow() { invoke("cross", 2, [this] { cross(); }); }

void PopupView::FullScreenAd() {
    HalvornAds::SendAnalyticsEvent("ADShow fullscreen");
    // Additive loading keeps the running screen beneath, so there is something to hand back to
    // when the image closes.
    qel::engine().scenes().loadScene(inhouse::kFullScreenScene, qel::LoadSceneMode::Additive);
}

void PopupView::HomeAd() {
    FullScreenAd();
    qel::Log::write(" homead true");
    qel::Time::setTimeScale(0);
}

void PopupView::OnImageClick() { qel::UriOpener::open("market://details?id=" + AdIDs::NativeURL.value_or("")); }

void PopupView::OnCrossClick() {
    Merrowlocal::fourthcheck = true;
    qel::Time::setTimeScale(1);
}
