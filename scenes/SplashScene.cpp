/*
 * Assembles the splash screen's objects in code and wires them to the controller that runs it. The
 * game id comes first, then the canvas with its background, pictures, loading bar and ad panels,
 * then the inactive helper objects. The controller is made last, because it receives pointers to
 * what was built before it. The loading bar animates through its own driver, which reads its speed
 * from an animator parameter.
 */
#include "scenes/SplashScene.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "promo/MyGifHandler.h"
#include "startup/AdManagerTemplate.h"
#include "startup/GameId.h"
#include "startup/Merrowlocal.h"
#include "startup/PrivacyTextGetter.h"

#ifndef QEL_GAME_ID
// Fallback for a build that does not define the id itself.
#define QEL_GAME_ID ""
#endif

namespace scenes {
namespace {

// Gives the object a layout but nothing to draw; callers add the image or text.
qel::GameObject& widget(const char* name, qel::Transform* parent, qel::Anchor anchor, qel::Rect rect) {
    qel::GameObject& o = qel::engine().create(name, parent);
    o.addComponent<qel::RectLayout>().place(anchor, rect);
    return o;
}

qel::GameObject& panel(const char* name, qel::Transform* parent, qel::Anchor anchor, qel::Rect rect, qel::Color color,
                       bool active) {
    // The image is attached before the active state is set, so a hidden panel is already complete
    // when it is switched on.
    qel::GameObject& o = widget(name, parent, anchor, rect);
    o.addComponent<qel::Image>(color);
    o.setActive(active);
    return o;
}

}  // namespace

void buildSplashScene() {
    qel::Engine& e = qel::engine();

    // First, so that the prefix is stored before the controller builds its file names.
    e.create("GameId").addComponent<GameId>().gameid = QEL_GAME_ID;

    qel::GameObject& canvas = e.create("Canvas");
    canvas.addComponent<qel::RectLayout>().stretch();
    qel::Transform* root = &canvas.transform();

    qel::GameObject& background = e.create("Background", root);
    background.addComponent<qel::RectLayout>().stretch();
    background.addComponent<qel::Image>(qel::Color::hex(0x10243aff));

    qel::GameObject& userSplash = panel("UserSplash", root, qel::Anchor::Center, {384, 104, 512, 384},
                                        qel::Color::clear(), true);
    userSplash.getComponent<qel::Image>()->preserveAspect = true;
    // The object is active but its image is disabled, so no empty frame shows until the image is
    // enabled.
    userSplash.getComponent<qel::Image>()->setEnabled(false);

    // Centred in the 1280 by 720 layout: 384 + 512 + 384 = 1280 and 104 + 512 + 104 = 720. It is
    // hidden twice, by the inactive object and the disabled image, so showing it takes both
    // switches.
    qel::GameObject& disclaimer = panel("Disclaimer", root, qel::Anchor::Center, {384, 104, 512, 512},
                                        qel::Color::white(), false);
    disclaimer.getComponent<qel::Image>()->preserveAspect = true;
    disclaimer.getComponent<qel::Image>()->setEnabled(false);

    qel::GameObject& bar = panel("LoadingBar", root, qel::Anchor::Bottom, {340, 640, 600, 20}, qel::Color::green(), true);
    // The driver below keeps this raw pointer; image and animator sit on the same object, so they
    // share its lifetime.
    auto* fill = bar.getComponent<qel::Image>();
    fill->type = qel::Image::Type::Filled;
    fill->fillAmount = 0;
    auto& animator = bar.addComponent<qel::Animator>();
    // The bar fills at "Barspeed" percent per scaled second and starts again when full.
    animator.driver = [fill](qel::Animator& a, float dt) {
        // With Barspeed 50 and dt 0.1 the fill grows by 0.05, so 0.98 becomes 1.03 and wraps to
        // 0.03. Keeping the remainder avoids losing progress at the wrap, and a negative speed
        // stops at 0.
        float next = fill->fillAmount + a.GetFloat("Barspeed") * dt / 100;
        fill->fillAmount = next >= 1 ? next - std::floor(next) : std::max(0.0f, next);
    };

    // Shares the bar's left edge and width, so the centred text sits over its middle, ending 8
    // units above it.
    qel::GameObject& loadingText = widget("LoadingText", root, qel::Anchor::Bottom, {340, 600, 600, 32});
    auto& text = loadingText.addComponent<qel::Text>("Loading...", 24);
    text.color = qel::Color::white();
    text.alignment = qel::TextAnchor::MiddleCenter;

    qel::GameObject& homeAd = panel("PanelHomeAd", root, qel::Anchor::Center, {240, 60, 800, 520},
                                    qel::Color::black().withAlpha(0.6f), true);
    // Unlike the home ad panel, the three native panels start hidden; the controller gets a
    // pointer to each.
    qel::GameObject& nativePopup = panel("NativePopup", root, qel::Anchor::Center, {340, 160, 600, 400},
                                         qel::Color::white(), false);
    qel::GameObject& nativeMedium = panel("FBNativeMedium", root, qel::Anchor::Right, {860, 160, 400, 400},
                                          qel::Color::gray(), false);
    qel::GameObject& nativeSmall = panel("FBNativeSmall", root, qel::Anchor::Bottom, {340, 520, 600, 70},
                                         qel::Color::gray(), false);

    qel::GameObject& gifCache = e.create("GifHandler");
    gifCache.addComponent<MyGifHandler>();
    gifCache.setActive(false);

    qel::GameObject& adManager = e.create("AdsManagerPrefab");
    // The reference is taken before the object is switched off, since the controller is given this
    // component and not its object.
    auto& adTemplate = adManager.addComponent<AdManagerTemplate>();
    adManager.setActive(false);

    qel::GameObject& splash = e.create("SplashController");
    // The fields below are filled after addComponent returns, so code that runs while the
    // component is being added cannot rely on them.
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
    // Hands over the builder as a function; no object is created here.
    manager.registerScene(kSplashScene, kSplashSceneName, buildSplashScene);
}

}  // namespace scenes
