/*
 * Keeps a rectangle on the screen and answers whether fingers press, leave or drag in it.
 * Initial() lays the rectangle out from ButtonArea and Position, and Draw() has followLayout()
 * redo that when something it depends on changed. The queries convert each touch to the region's
 * top-down coordinates, test it against the rectangle, and leave IsPressed and buttonPosition
 * behind for Draw() to show.
 */
#include "gameplay/TouchScreenVal1.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Gui.h"
#include "platform/ui/LayoutArea.h"
#include "platform/ui/Screen.h"

using qel::TouchPhase;
using qel::Vec2;

TouchScreenVal1::TouchScreenVal1() { Initial(); }

TouchScreenVal1::TouchScreenVal1(TouchArea buttonArea, TouchPosition position) : Position(position), ButtonArea(buttonArea) {
    Initial();
}

void TouchScreenVal1::Initial() {
    // The region keeps its place and size in the layout's area (clear of banners, scaled with the
    // window), as the widgets around it do; at 1280 x 720 with nothing reserved, screen pixels.
    const qel::Vec2 screen{static_cast<float>(qel::Screen::width()), static_cast<float>(qel::Screen::height())};
    const qel::Rect root = qel::LayoutArea::root(screen);
    const float scale = qel::LayoutArea::scaleIn(root);
    // Adding 0.5 before the cast rounds to the nearest whole pixel; the halves below are integer
    // divisions, so a width of 641 gives 320.
    const int W = static_cast<int>(root.width + 0.5f), H = static_cast<int>(root.height + 0.5f);
    const float w2 = static_cast<float>(W / 2), h2 = static_cast<float>(H / 2);
    const float fw = static_cast<float>(W), fh = static_cast<float>(H);
    const float x = ButtonArea.x * scale, y = ButtonArea.y * scale, w = ButtonArea.width * scale, h = ButtonArea.height * scale;
    float left = 0, top = 0;
    // ButtonArea.x and y are offsets from the anchored place, so a right-hand region moves inwards
    // with a negative x: x -20, width 200, scale 0.5 and a root 640 wide give left = -10 + 640 -
    // 100 = 530, before root.x is added.
    switch (Position) {
        case TouchPosition::Top: left = x + w2 - w * 0.5f; top = y; break;
        case TouchPosition::Middle: left = x + w2 - w * 0.5f; top = y + h2 - h * 0.5f; break;
        case TouchPosition::Bottom: left = x + w2 - w * 0.5f; top = y + fh - h; break;
        case TouchPosition::TopLeft: left = x; top = y; break;
        case TouchPosition::TopRight: left = x + fw - w; top = y; break;
        case TouchPosition::MiddleLeft: left = x; top = y + h2 - h * 0.5f; break;
        case TouchPosition::MiddleRight: left = x + fw - w; top = y + h2 - h * 0.5f; break;
        case TouchPosition::BottomLeft: left = x; top = y + fh - h; break;
        case TouchPosition::BottomRight: left = x + fw - w; top = y + fh - h; break;
        // A value outside the enum keeps the rectangle as it is and only recentres the button.
        default: buttonPositionInitial = AreaTouch.center(); return;
    }
    AreaTouch = {root.x + left, root.y + top, w, h};
    buttonPositionInitial = AreaTouch.center();
}

void TouchScreenVal1::followLayout() {
    const qel::Vec2 screen{static_cast<float>(qel::Screen::width()), static_cast<float>(qel::Screen::height())};
    const qel::Rect root = qel::LayoutArea::root(screen);
    // AreaTouch is compared too, so a rectangle changed from elsewhere is laid out again and not
    // taken as current.
    if (laidValid_ && qel::sameBits(root, laid_.root) && qel::sameBits(ButtonArea, laid_.button) &&
        qel::sameBits(AreaTouch, laid_.area) && Position == laid_.position) {
        buttonPositionInitial = AreaTouch.center();  // what Initial() leaves there
        return;
    }
    Initial();
    // Stored after Initial(), so that laid_.area holds the new rectangle; stored earlier, the next
    // comparison would fail and repeat the layout.
    laid_ = {root, ButtonArea, AreaTouch, Position};
    laidValid_ = true;
}

// Touches count y from the bottom, the region from the top: at height 720 a touch at y 700 becomes
// 20.
Vec2 TouchScreenVal1::toRegion(Vec2 p) { return {p.x, static_cast<float>(qel::Screen::height()) - p.y}; }

bool TouchScreenVal1::inside(Vec2 p) const {
    // All four edges belong to the region.
    return AreaTouch.xMin() <= p.x && p.x <= AreaTouch.xMax() && AreaTouch.yMin() <= p.y && p.y <= AreaTouch.yMax();
}

// A resting finger answers true on every frame it stays still; one that is moving does not count.
bool TouchScreenVal1::OnTouchPress() { return touchedIn(TouchPhase::Began, TouchPhase::Stationary); }

bool TouchScreenVal1::OnTouchRelease() { return touchedIn(TouchPhase::Ended, TouchPhase::Canceled); }

// The result stays true once one finger qualifies, while IsPressed follows the touches in list
// order, so a later one in another phase clears it.
bool TouchScreenVal1::touchedIn(TouchPhase one, TouchPhase other) {
    buttonPosition = buttonPositionInitial;
    bool result = false;
    for (const qel::Touch& t : qel::Input::touches()) {
        if (t.phase == one || t.phase == other) {
            if (inside(toRegion(t.position))) {
                IsPressed = true;
                result = true;
            }
        } else {
            IsPressed = false;
        }
    }
    return result;
}

void TouchScreenVal1::track(bool fixdrag, Vec2& direction, Vec2& lastDelta) {
    buttonPosition = buttonPositionInitial;
    for (const qel::Touch& t : qel::Input::touches()) {
        const Vec2 p = toRegion(t.position);
        if (!inside(p)) continue;
        if (t.phase == TouchPhase::Began) {
            // A new touch sets the anchor to itself and adds no movement that frame.
            controllerPositionNext = controllerPositionTemp = p;
        } else {
            controllerPositionNext = p;
            const Vec2 d = p - controllerPositionTemp;
            direction.x += d.x;
            // y is negated so that up is positive in `direction`; `lastDelta` keeps the region's
            // downward y.
            direction.y -= d.y;
            lastDelta = d;
            // The anchor moves half-way to the finger, so a held offset fades: anchor 100 and
            // finger 120 give 20, then 10, then 5. Without fixdrag the anchor stays put and the
            // offset remains 20.
            if (fixdrag) controllerPositionTemp = controllerPositionTemp + (controllerPositionNext - controllerPositionTemp) * 0.5f;
        }
        buttonPosition = controllerPositionNext;
        IsPressed = true;
    }
}

Vec2 TouchScreenVal1::OnTouchDirection(bool fixdrag) {
    Vec2 direction, delta;
    track(fixdrag, direction, delta);
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Only the heading is returned, at length 1: a finger 30 right of and 40 below the anchor
    // gives (0.6, -0.8). No movement returns zero instead of dividing by it.
    return length > 0 ? direction * (1.0f / length) : Vec2{};
}

Vec2 TouchScreenVal1::OnDragDirection(bool fixdrag) {
    Vec2 direction, delta;
    track(fixdrag, direction, delta);
    // The unscaled offset of the last finger handled inside the region, not a sum over fingers.
    return delta;
}

void TouchScreenVal1::Draw() {
    for (const qel::Touch& t : qel::Input::touches()) {
        if (t.phase == TouchPhase::Canceled || t.phase == TouchPhase::Ended) IsPressed = false;
    }
    // The queries use the rectangle as last laid out, so a resized window reaches them through
    // this call.
    followLayout();
    buttonPositionInitial = buttonPositionInitial + (AreaTouch.center() - buttonPositionInitial) * (3 * qel::Time::deltaTime());
    // A frame no painter looks at keeps the region's state above and draws nothing.
    if (!qel::Gui::recording()) return;
    if (ImgBG) qel::Gui::drawTexture({AreaTouch.x, AreaTouch.y, AreaTouch.width, AreaTouch.height}, ImgBG);
    if (ImgButton) {
        // For a region 100 wide the button is 50 across, or 75 while pressed, centred on
        // buttonPosition either way.
        const float side = AreaTouch.width * 0.5f * (IsPressed ? 1.5f : 1.0f);
        qel::Gui::drawTexture({buttonPosition.x - side * 0.5f, buttonPosition.y - side * 0.5f, side, side}, ImgButton);
    }
}
