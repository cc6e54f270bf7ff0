#pragma once
// A touch region of the screen: a rectangle (reference units, y down) anchored to one of nine positions
// of the layout's area (qel::LayoutArea: the screen less the banners' bands, scaled with the window;
// screen pixels at 1280 x 720 with no banner), which reports press, release, a joystick direction and
// a drag delta from the current touches, and draws its background and knob. Touch points (y up) are
// flipped to y' = height - y; both bounds of the rectangle belong to it.
//
//   TouchScreenVal1 fire({-40, -60, 160, 160}, TouchPosition::BottomRight);
//   if (fire.OnTouchPress()) gun.Fire();

#include <memory>

#include "gameplay/TouchPosition.h"
#include "platform/engine/Math.h"
#include "platform/image/Texture.h"
#include "platform/input/Touch.h"

struct TouchArea {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float xMax() const { return x + width; }
    float yMin() const { return y; }
    float yMax() const { return y + height; }
    qel::Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const TouchArea&) const = default;
};

class TouchScreenVal1 {
public:
    TouchPosition Position = TouchPosition::Middle;
    TouchArea ButtonArea;
    TouchArea AreaTouch;
    qel::Vec2 controllerPositionTemp;
    qel::Vec2 controllerPositionNext;
    std::shared_ptr<const qel::Texture> ImgBG, ImgButton;
    bool IsPressed = false;
    qel::Vec2 buttonPosition;
    qel::Vec2 buttonPositionInitial;

    TouchScreenVal1();
    TouchScreenVal1(TouchArea buttonArea, TouchPosition position);

    void Initial();
    bool OnTouchPress();
    bool OnTouchRelease();
    qel::Vec2 OnTouchDirection(bool fixdrag);
    qel::Vec2 OnDragDirection(bool fixdrag);
    // What each query above does in a frame without touches: the knob back where it rests.
    void AtRest() { buttonPosition = buttonPositionInitial; }
    void Draw();

    // A touch point (y up) in region coordinates (y down).
    static qel::Vec2 toRegion(qel::Vec2 touchPoint);
    bool inside(qel::Vec2 regionPoint) const;

private:
    // Draw's layout: Initial() again only when the layout's area, the region's rectangle or anchor, or
    // the area it made has changed since (compared bit for bit), else the same result kept.
    void followLayout();
    struct Laid {
        qel::Rect root;
        TouchArea button, area;
        TouchPosition position;
    };
    Laid laid_{};
    bool laidValid_ = false;

    // Shared by press and release: true when a touch in one of the two phases is inside; a touch in
    // another phase lets go of the region.
    bool touchedIn(qel::TouchPhase one, qel::TouchPhase other);
    // Shared by the two direction queries: the summed direction and the last inside touch's delta.
    void track(bool fixdrag, qel::Vec2& direction, qel::Vec2& lastDelta);
};
