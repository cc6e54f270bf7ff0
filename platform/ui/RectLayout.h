#pragma once
// A widget's rectangle in the reference layout (1280 x 720, y growing downwards, origin top-left) with its
// anchors, so a scene laid out once is drawn sensibly at any screen size. Every widget object carries one.
//
// Usage. The quick way is place(): give the anchor and the rectangle as it stands in the parent's
// reference rectangle (the whole 1280 x 720 layout for a root widget); the widget then keeps its offset
// from that anchor when the screen changes. stretch() fills the parent with margins (full-screen panels).
//
//   auto& panel = qel::engine().create("PausePanel");
//   panel.addComponent<qel::RectLayout>().stretch();
//   auto& btn = qel::engine().create("Resume", &panel.transform());
//   btn.addComponent<qel::RectLayout>().place(qel::Anchor::BottomRight, {1090, 600, 170, 90});
//   qel::Rect onScreen = btn.getComponent<qel::RectLayout>()->screenRect();      // at Screen's size
//   qel::Rect at1920   = btn.getComponent<qel::RectLayout>()->screenRect({1920, 1080});
//
// The fields are the editor's model: anchorMin/anchorMax are fractions of the parent rectangle
// ((0, 0) its top-left corner), pivot a fraction of the widget, anchoredPosition the pivot's offset from
// the anchor point and sizeDelta what the size adds to the anchors' span, all in reference units.
// Root widgets fill qel::LayoutArea's root rectangle (the screen less the bands the banners on screen
// hold, letterboxed in portrait), and the layout is scaled by its one factor, the largest at which the
// whole 1280 x 720 reference layout fits there, so at 1280 x 720 without banners reference units are
// screen pixels and no widget of a layout that fits the reference leaves the screen. The object's
// transform scale (x and y; a mirroring sign is ignored) scales the widget about its pivot, and its
// child widgets with it.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace qel {

// The nine anchor points, and Stretch for min (0, 0) max (1, 1).
enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight, Stretch };

class RectLayout : public Component {
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    // A backdrop: drawn (and catching presses) out to the screen's edges wherever it meets the edges of
    // the laid-out area, so the letterbox bars and the bands beside a banner show it too; its children
    // are laid out in its own rectangle all the same.
    bool bleed = false;

    // Anchors and pivot at the anchor point, with `rect` given in the parent's reference rectangle.
    // Place parents before their children: the parent's reference size is read now.
    RectLayout& place(Anchor anchor, Rect rect);
    // Anchors at the parent's corners, inset by the margins (reference units).
    RectLayout& stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

    // The rectangle in screen pixels (y down) for a screen of the given size, following the nearest
    // ancestor that has a RectLayout (else the whole screen).
    Rect screenRect(Vec2 screenSize) const;
    // At qel::Screen's current size.
    Rect screenRect() const;
    // The rectangle in the reference layout (at 1280 x 720 with nothing reserved).
    Rect referenceRect() const { return rectInRoot({0, 0, kReferenceWidth, kReferenceHeight}, 1); }
    // Where the widget is drawn and takes presses: screenRect, out to the screen's edges for a backdrop.
    Rect paintRect(Vec2 screenSize) const;
    Rect paintRect() const;
    // Reference units to screen pixels for a screen of this size.
    static float scaleFactor(Vec2 screenSize);

private:
    // Laid out with root widgets filling `root` at `factor` pixels per reference unit.
    Rect rectInRoot(Rect root, float factor) const;
    // The same, each layout asking its ancestors again: for a hierarchy deeper than rectInRoot keeps.
    Rect rectInRootNested(Rect root, float factor) const;
    // Laid out in its parent layout's rectangle `parent`; `ancestors`: its `count` ancestors, nearest first.
    Rect rectInParent(Rect parent, float factor, const Transform* const* ancestors, std::size_t count) const;
    // Laid out in `parent` at `units` pixels per reference unit, its own scale about its pivot.
    Rect placeScaled(Rect parent, Vec2 units) const;
    // `units`: screen pixels per reference unit along x and y.
    Rect rectIn(Rect parent, Vec2 units) const;
};

}  // namespace qel
