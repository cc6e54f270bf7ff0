#include "startup/SplashScene.h"

#include <algorithm>
#include <cmath>

#include "inhouse/FuLLInster_ImageSaver.h"
#include "inhouse/PopupView.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/SceneTables.h"
#include "platform/ui/SceneWidgets.h"
#include "platform/ui/Text.h"
#include "promo/MyGifHandler.h"
#include "promo/NativePanels.h"
#include "sdk/GameIdentity.h"
#include "startup/AdManagerTemplate.h"
#include "startup/GameId.h"
#include "startup/Merrowlocal.h"
#include "startup/PrivacyTextGetter.h"

namespace scenes {
namespace {

using qel::Anchor;
using qel::Color;
using qel::BoxRow;
using qel::SceneWidgets;
using qel::TextRow;

// The title picture and, under it, the disclaimer, left of the native panel's place on the right.
const BoxRow kUserSplash{"UserSplash", Anchor::Center, {184, 40, 512, 256}, Color::white()};
const BoxRow kDisclaimer{"Disclaimer", Anchor::Center, {184, 316, 512, 256}, Color::white(), false};
const BoxRow kLoadingBar{"LoadingBar", Anchor::Bottom, {340, 640, 600, 20}, Color::green()};
const TextRow kLoadingText{"LoadingText", Anchor::Bottom, {340, 600, 600, 32}, "Loading...", 24};
const BoxRow kHomeAd{"PanelHomeAd", Anchor::Center, {240, 60, 800, 520}, Color::black().withAlpha(0.6f)};
const BoxRow kNativePopup{"NativePopup", Anchor::Center, {340, 160, 600, 400}, Color::white(), false};
// The controller opens the medium panel with its first ads; the small one is opened by nothing in the
// game flow (on_secondsplash).
const NativePanelRow kNativeMedium{"FBNativeMedium", Anchor::Right, {860, 160, 400, 400}, "Splash",
                                   NativeAdTest::NativeAdtype::StartSplash, NativeAdTest::Adplacementtype::SplashLeft,
                                   false};
const NativePanelRow kNativeSmall{"FBNativeSmall", Anchor::Bottom, {340, 520, 600, 70}, "Splash",
                                  NativeAdTest::NativeAdtype::Splashloading,
                                  NativeAdTest::Adplacementtype::SplashRight, false};

}  // namespace

void buildSplashScene() {
    qel::Engine& e = qel::engine();

    // First, so that the prefix is stored before the controller builds its file names.
    e.create("GameId").addComponent<GameId>().gameid = GameIdentity::gameId();

    qel::GameObject& canvas = SceneWidgets::canvas("Canvas");
    SceneWidgets::panel("Background", canvas, true, Color::hex(0x10243aff));

    qel::GameObject& userSplash = makeBox(canvas, kUserSplash);
    userSplash.getComponent<qel::Image>()->preserveAspect = true;
    userSplash.getComponent<qel::Image>()->setEnabled(false);

    qel::GameObject& disclaimer = makeBox(canvas, kDisclaimer);
    disclaimer.getComponent<qel::Image>()->preserveAspect = true;
    disclaimer.getComponent<qel::Image>()->setEnabled(false);

    qel::GameObject& bar = makeBox(canvas, kLoadingBar);
    auto* fill = bar.getComponent<qel::Image>();
    fill->type = qel::Image::Type::Filled;
    fill->fillAmount = 0;
    auto& animator = bar.addComponent<qel::Animator>();
    // The bar fills at "Barspeed" percent per scaled second and starts again when full.
    animator.driver = [fill](qel::Animator& a, float dt) {
        float next = fill->fillAmount + a.GetFloat("Barspeed") * dt / 100;
        fill->fillAmount = next >= 1 ? next - std::floor(next) : std::max(0.0f, next);
    };

    qel::Text& text = makeText(canvas, kLoadingText);

    qel::GameObject& homeAd = makeBox(canvas, kHomeAd);
    qel::GameObject& nativePopup = makeBox(canvas, kNativePopup);
    qel::GameObject& nativeMedium = makeNativePanel(canvas, kNativeMedium).gameObject();
    qel::GameObject& nativeSmall = makeNativePanel(canvas, kNativeSmall).gameObject();

    qel::GameObject& gifCache = e.create("GifHandler");
    gifCache.addComponent<MyGifHandler>();
    gifCache.setActive(false);

    // The full-screen image downloader lives for the whole run (it keeps itself across scene loads).
    if (!FuLLInster_ImageSaver::instance) e.create("FullInsterImageSaver").addComponent<FuLLInster_ImageSaver>();
    e.create("PopupView").addComponent<PopupView>();

    qel::GameObject& adManager = e.create("AdsManagerPrefab");
    auto& adTemplate = adManager.addComponent<AdManagerTemplate>();
    adManager.setActive(false);

    // Tagged as the scene's main camera: the native panels reach the hand-over timer through the tag.
    qel::GameObject& splash = e.create("SplashController");
    splash.setTag("MainCamera");
    auto& controller = splash.addComponent<Merrowlocal>();
    controller.admanagerprefab = &adTemplate;
    controller.fbnativemedium = &nativeMedium;
    controller.fbnativesmall = &nativeSmall;
    controller.LoadingBar = &bar;
    controller.GifHandlerObj = &gifCache;
    controller.disclamerText = &disclaimer;
    controller.NativePopup = &nativePopup;
    controller.panelhomead = &homeAd;
    controller.load_Text = &text;
    splash.addComponent<PrivacyTextGetter>().G_loadingsplash = &userSplash;
}

void registerSplashScene(qel::SceneManager& manager) {
    manager.registerScene(kSplashScene, kSplashSceneName, buildSplashScene);
}

}  // namespace scenes
