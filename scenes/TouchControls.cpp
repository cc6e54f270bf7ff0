#include "scenes/TouchControls.h"

#include <memory>

#include "gameplay/FPSInputControllerMobile.h"
#include "platform/engine/Engine.h"
#include "platform/image/Texture.h"
#include "platform/kits/FirstPersonRig.h"
#include "platform/kits/SniperGun.h"
#include "platform/kits/VirtualJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SceneTables.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/Icons.h"

namespace scenes {

using qel::Anchor;
using qel::Color;
using qel::BannerRow;
using qel::BoxRow;
using qel::TextRow;

namespace {

// clang-format off
const BoxRow kMoveStick{"MoveStick", Anchor::BottomLeft, {40, 440, 240, 240}, Color{1, 1, 1, 0.9f}};
// Beside its icon on the heads-up display's card.
const TextRow kBulletText{"BulletText", Anchor::TopLeft, {70, 182, 150, 44}, "", 28};
const BannerRow kNoBullet{"NoBullet", Anchor::Center, {440, 300, 400, 70}, Color{0.5f, 0, 0, 0.8f},
                          "NoBulletText", "No bullets left", 30};
const BoxRow kZoomSlider{"ZoomSlider", Anchor::Bottom, {440, 664, 400, 36}, Color::gray()};
// The touch regions in screen pixels from their anchors: the shoot region right of the move stick,
// the zoom region left of the zoom buttons, move over the stick, aim over the look pad.
const TouchArea kShootArea{300, -30, 150, 150};
// A negative x counts leftwards from a right-hand anchor, so this region begins 130 pixels in from
// the right edge.
const TouchArea kZoomArea{-130, 0, 100, 100};
// Repeats the stick's box: 40 from the left, 240 square, and 720 - (440 + 240) = 40 above the
// bottom, written as -40. Change both together.
const TouchArea kMoveArea{40, -40, 240, 240};
const TouchArea kAimArea{0, 100, 980, 520};
const TouchArea kJumpArea{-200, -20, 100, 100};
// clang-format on

std::shared_ptr<const qel::Texture> disc(std::uint8_t alpha) {
    // Draws a white disc into a 64 x 64 texture; pixels outside the circle are not written. The
    // centre is 31.5 because pixels run from 0 to 63. Pixel (0, 31) gives 992.25 + 0.25 = 992.5,
    // within 1024, and is set; corner (0, 0) gives 1984.5 and is left.
    auto t = std::make_shared<qel::Texture>(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            if (dx * dx + dy * dy <= 32 * 32) t->setPixel(x, y, {255, 255, 255, alpha});
        }
    }
    return t;
}

}  // namespace

void buildTouchControls(qel::GameObject& group, qel::FirstPersonRig& rig, qel::SniperGun& gun, qel::Button& fireButton) {
    auto& js = group.addComponent<qel::VirtualJoystick>();
    if (qel::Transform* look = group.transform().find("LookArea")) js.pads.push_back({&look->gameObject(), "Mouse X", "Mouse Y"});
    qel::GameObject& stick = makeBox(group, kMoveStick);
    stick.getComponent<qel::Image>()->raycastTarget = false;
    stick.getComponent<qel::Image>()->sprite = Icons::sprite(Icons::Kind::Stick);
    js.sticks.push_back({&stick, "Horizontal", "Vertical"});
    js.buttons.push_back({"Fire1", {qel::KeyCode::LeftControl}});
    js.buttons.push_back({"Fire2", {qel::KeyCode::LeftAlt}, 1});
    fireButton.onClick.add([&js] { js.press("Fire1"); });

    auto& input = group.addComponent<FPSInputControllerMobile>();
    input.FPSmotor = &rig;
    input.gunHanddle = &gun;
    input.joystick = &js;
    input.touchShoot = TouchScreenVal1(kShootArea, TouchPosition::BottomLeft);
    input.touchZoom = TouchScreenVal1(kZoomArea, TouchPosition::MiddleRight);
    input.touchMove = TouchScreenVal1(kMoveArea, TouchPosition::BottomLeft);
    input.touchAim = TouchScreenVal1(kAimArea, TouchPosition::TopRight);
    input.touchJump = TouchScreenVal1(kJumpArea, TouchPosition::BottomRight);
    input.touchShoot.ImgBG = disc(70);
    input.touchZoom.ImgBG = disc(50);
    // The shoot region's knob is a crosshair: a finger resting on it fires.
    input.touchShoot.ImgButton = Icons::sprite(Icons::Kind::Crosshair)->texture();
    input.touchZoom.ImgButton = disc(140);

    input.showBullet = &makeText(group, kBulletText);
    input.showBullet->alignment = qel::TextAnchor::MiddleLeft;
    input.showBullet->raycastTarget = false;
    input.NoBullet = &makeBanner(group, kNoBullet);
    qel::GameObject& sliderObject = makeBox(group, kZoomSlider);
    auto& slider = sliderObject.addComponent<qel::Slider>(0.0f, 3.0f, 0.0f);
    slider.wholeNumbers = true;
    slider.onValueChanged.add([&input](float) { input.changeZoom(); });
    input.slider = &slider;
    input.bulletButton = &fireButton.gameObject();
}

}  // namespace scenes
