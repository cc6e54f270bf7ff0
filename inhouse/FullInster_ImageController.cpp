/*
 * Chooses one promotional image when the scene starts, shows it from the cache or after a
 * download, and on close or click gives the screen back to what lies below. start leads to
 * load_fullinters, which sets url and temp_addpackage before it starts the showImage routine; the
 * routine reads both, and a click reuses the package name for the store address. The two statics
 * outlive the scene: one carries a request from the opener into the next opening, the other tells
 * the rest of the app that the image is up. Both button handlers set the time scale back to 1,
 * because PopupView stops the clock after opening the scene.
 */
#include "inhouse/FullInster_ImageController.h"

#include <cmath>
#include <memory>

#include "inhouse/FuLLInster_ImageSaver.h"
#include "inhouse/InhouseScenes.h"
#include "mediation/AdCallingHelper.h"
#include "mediation/AdsMainManagerController.h"
#include "mediation/AdsManagerMainMenu.h"
#include "platform/android/UriOpener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/engine/Timeline.h"
#include "platform/files/Files.h"
#include "platform/http/Http.h"
#include "platform/image/ImageCache.h"
#include "platform/image/Texture.h"
#include "platform/ui/Image.h"
#include "promo/NativeAdPanelLink.h"
#include "sdk/HalvornAds.h"
#include "sdk/PanelEvents.h"
#include "startup/Merrowlocal.h"

using QelAdSdk::HalvornAds;

// Static because the opener has to set it before this scene's controller exists, as
// PopupView::cross does just before it loads the scene.
bool FullInster_ImageController::isLoadingScene = false;
bool FullInster_ImageController::HomeadIsShowing = false;

void FullInster_ImageController::resetStatics() {
    isLoadingScene = false;
    HomeadIsShowing = false;
}

QEL_REGISTER_STATIC_RESET(FullInster_ImageController::resetStatics);

// ---- opening

void FullInster_ImageController::start() {
    temp_addpackage.clear();
    if (AdsManagerMainMenu::IsBigBannerShowing && AdsManagerMainMenu::instance)
        AdsManagerMainMenu::instance->hide_Big_banner();
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->hide_Banner();
    load_fullinters();
}

void FullInster_ImageController::load_fullinters() {
    // Read and cleared before any early return, so a request affects one opening even if that
    // opening has no image to show: with the flag set the panel is scaled to 0.8 on all three
    // axes, and the opening after it is back at 1.0.
    const float scale = isLoadingScene ? 0.8f : 1.0f;
    isLoadingScene = false;
    if (panel) panel->transform().setLocalScale({scale, scale, scale});

    const FuLLInster_ImageSaver* saver = FuLLInster_ImageSaver::instance;
    if (!saver || !saver->is_firstAvailable) return;

    // Only a completed list is known to be cached throughout; until then the first image is the safe one.
    const auto& list = HalvornAds::arlistfullinster;
    const int count = static_cast<int>(list.size());
    // With a completed list of 5 the index comes from range(0, 5); with an incomplete list it is
    // 0. An empty list also gives index 0, which fails the check against count below and leaves
    // url empty instead of reading past the end.
    const int index = saver->is_iterationdone && count > 0 ? qel::Random::range(0, count) : 0;
    url = index < count ? list[static_cast<std::size_t>(index)] : std::string();
    temp_addpackage = HalvornAds::GetProductName(url).value_or("");
    startRoutine(showImage());
}

qel::Routine FullInster_ImageController::showImage() {
    // Decoding replaces the placeholder's size with the image's.
    auto texture = std::make_shared<qel::Texture>(512, 512);
    // Without a file name the cache is skipped on both sides: the image is downloaded and shown,
    // but not stored.
    const std::optional<std::string> file = FuLLInster_ImageSaver::cachePath(temp_addpackage);
    std::string error;
    // A cached file that does not decode is removed and fetched again below, as a missing one is.
    if (file && qel::ImageCache::load(*file, *texture)) {
        HomeadIsShowing = true;
        show(texture);
        co_return;
    }

    // The address comes from a document: only http and https go out.
    std::shared_ptr<qel::HttpRequest> request = qel::Http::getRemote(url);
    // The shared pointer stays in the coroutine's frame and keeps the request alive while the
    // routine is suspended; the raw pointer captured by the wait condition depends on that.
    qel::HttpRequest* www = request.get();
    qel::WaitUntil finished{[www] { return www->isDone(); }};
    co_await finished;
    if (!www->error().empty()) {
        qel::Log::write("this run");
        hidePanel();
        co_return;
    }
    HomeadIsShowing = true;
    // Decoding comes before the cache write, so only bytes that form a usable image reach the
    // file.
    if (!texture->loadImage(www->bytes(), &error)) {
        // Not cached either, so that a later opening asks again.
        qel::Log::warning("full-screen image from " + url + " cannot be shown: " + error);
        hidePanel();
        co_return;
    }
    // A failed write is only logged, since the decoded texture is already in memory. When there is
    // no file name the write is not tried and error holds nothing useful, hence the separate text.
    if (!file || !qel::Files::writeBytes(*file, www->bytes(), &error))
        qel::Log::warning("full-screen image not cached: " + (file ? error : "no file name for " + url));
    show(texture);
}

// The sprite is kept in the component even when there is no panel to show it. The image widget
// starts disabled and is enabled here, together with its picture. The recorded scale is rounded to
// three decimals because the float 0.8f widens to about 0.80000001; times 1000, rounded and
// divided again, it is logged as 0.8.
void FullInster_ImageController::show(const std::shared_ptr<qel::Texture>& texture) {
    tempaddsprite = qel::Sprite::create(texture, {0.5f, 0.5f}, 128);
    if (!panel) return;
    if (auto* image = panel->getComponent<qel::Image>()) {
        image->setEnabled(true);
        image->sprite = tempaddsprite;
    }
    // The timeline tells which picture the player saw, and how big.
    qel::record("panel", {{"name", panel->name()},
                          {"op", "show"},
                          {"image", temp_addpackage},
                          {"scale", std::round(panel->transform().localScale().x * 1000.0) / 1000.0}});
}

void FullInster_ImageController::hidePanel() { PanelEvents::show(panel, false); }

// ---- close and click

void FullInster_ImageController::on_CloseButton() {
    qel::Time::setTimeScale(1);
    // Must be cleared before nativeReshow, because the native ad panel holds its ad back while
    // this flag is true.
    HomeadIsShowing = false;
    startupHandOver();
    nativeReshow();
    Merrowlocal::ShowstartAppFlag = "yes";
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->raise_fullinster_crossbtn_Event();
    bigBannerReshow();
    closeScene();
}

void FullInster_ImageController::on_ClickAdButton() {
    startupHandOver();
    Merrowlocal::ShowstartAppFlag = "yes";
    // As in on_CloseButton, this comes before nativeReshow so that the native ad is no longer held
    // back.
    HomeadIsShowing = false;
    nativeReshow();
    qel::Time::setTimeScale(1);
    qel::UriOpener::open("market://details?id=" + temp_addpackage);
    bigBannerReshow();
    closeScene();
}

// The two flags make each step run once. If nothing else changes them, the first close with
// StartApp enabled sets StartAppCalled and runs ShowStartFun, the second goes on to
// laodfbantivead, and the third does nothing. With AD_DisableStartApp set, the first close goes
// straight to laodfbantivead.
void FullInster_ImageController::startupHandOver() {
    // The splash's start-up chain goes on where the image interrupted it; outside the splash only its
    // flags remain to be set.
    Merrowlocal* splash = Merrowlocal::Merrowlocal_ins;
    if (HalvornAds::AD_DisableStartApp || Merrowlocal::StartAppCalled) {
        if (!Merrowlocal::fbNativeCalled) {
            Merrowlocal::fbNativeCalled = true;
            if (splash) splash->laodfbantivead();
        }
    } else {
        Merrowlocal::StartAppCalled = true;
        if (splash) splash->ShowStartFun();
    }
}

void FullInster_ImageController::nativeReshow() {
    if (NativeAdPanelLink::nativeShowing && AdCallingHelper::PanelActivate && NativeAdPanelLink::current)
        NativeAdPanelLink::current->showfbNative();
}

// Counterpart of the hiding in start, but with a further condition: the banner returns only while
// PanelActivate is set.
void FullInster_ImageController::bigBannerReshow() {
    if (AdsManagerMainMenu::IsBigBannerShowing && AdCallingHelper::PanelActivate && AdsManagerMainMenu::instance)
        AdsManagerMainMenu::instance->show_Big_banner();
}

void FullInster_ImageController::closeScene() { qel::engine().scenes().unloadSceneAsync(inhouse::kFullScreenScene); }
