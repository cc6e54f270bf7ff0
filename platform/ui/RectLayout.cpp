/*
 * Turns a widget's anchors, pivot, offset and size into a pixel rectangle. place() and stretch()
 * only write those fields; the rectangle is worked out afresh on every query, so nothing needs
 * invalidating when the screen or an ancestor changes. A query takes the root rectangle and its
 * scale from LayoutArea, then resolves the ancestor layouts from the outermost inwards, each
 * result being the parent of the next. paintRect() widens the final result for backdrops only.
 */
#include "platform/ui/RectLayout.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutArea.h"
#include "platform/ui/Screen.h"

namespace qel {

namespace {

Vec2 anchorPoint(Anchor a) {
    switch (a) {
        case Anchor::TopLeft: return {0, 0};
        case Anchor::Top: return {0.5f, 0};
        case Anchor::TopRight: return {1, 0};
        case Anchor::Left: return {0, 0.5f};
        case Anchor::Center: return {0.5f, 0.5f};
        case Anchor::Right: return {1, 0.5f};
        case Anchor::BottomLeft: return {0, 1};
        case Anchor::Bottom: return {0.5f, 1};
        case Anchor::BottomRight: return {1, 1};
        case Anchor::Stretch: break;
    }
    return {0.5f, 0.5f};
}

// Ancestors without a RectLayout are passed over here, though their transform scale still counts
// in the layout.
const RectLayout* parentLayout(const RectLayout& self) {
    const Transform* p = self.transform().parent();
    for (; p; p = p->parent()) {
        if (const auto* l = p->gameObject().getComponent<RectLayout>()) return l;
    }
    return nullptr;
}

}  // namespace

float RectLayout::scaleFactor(Vec2 screenSize) { return LayoutArea::scale(screenSize); }

RectLayout& RectLayout::place(Anchor anchor, Rect rect) {
    const RectLayout* p = parentLayout(*this);
    const Rect parent = p ? p->referenceRect() : Rect{0, 0, kReferenceWidth, kReferenceHeight};
    if (anchor == Anchor::Stretch)
        return stretch(rect.x, rect.y, parent.width - rect.x - rect.width, parent.height - rect.y - rect.height);
    // BottomRight with {1090, 600, 170, 90} in a 1280 x 720 parent gives a = (1, 1) and an offset
    // of (1090 + 170 - 1280, 600 + 90 - 720) = (-20, -30).
    const Vec2 a = anchorPoint(anchor);
    anchorMin = anchorMax = pivot = a;
    sizeDelta = {rect.width, rect.height};
    // The pivot's place in the parent, less the anchor point's place.
    anchoredPosition = {rect.x + a.x * rect.width - a.x * parent.width, rect.y + a.y * rect.height - a.y * parent.height};
    return *this;
}

RectLayout& RectLayout::stretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With left 10 and right 30 in a parent 1280 wide, the size is 1280 - 40 = 1240 and the centre
    // moves by -10 to 630, so the left edge lands on 630 - 620 = 10.
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
    return *this;
}

// Divides by `units`, so both must be above zero; placeScaled() checks that first.
Rect RectLayout::rectIn(Rect parent, Vec2 units) const {
    // The parent in reference units, the widget laid out there, then back to pixels around the parent.
    const float pw = parent.width / units.x, ph = parent.height / units.y;
    const float minX = anchorMin.x * pw, maxX = anchorMax.x * pw;
    const float minY = anchorMin.y * ph, maxY = anchorMax.y * ph;
    // When the two anchors coincide their span is zero and sizeDelta alone is the size.
    const float w = (maxX - minX) + sizeDelta.x;
    const float h = (maxY - minY) + sizeDelta.y;
    const float px = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    const float py = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {parent.x + (px - w * pivot.x) * units.x, parent.y + (py - h * pivot.y) * units.y, w * units.x,
            h * units.y};
}

Rect RectLayout::screenRect(Vec2 screenSize) const {
    const Rect root = LayoutArea::root(screenSize);
    return rectInRoot(root, LayoutArea::scaleIn(root));
}

Rect RectLayout::rectInRoot(Rect root, float factor) const {
    // The ancestors and their layouts in one walk up, nearest first; the nested layouts' rectangles are
    // then made from the outermost in, instead of each layout walking up its own ancestors again.
    constexpr std::size_t kMaxDepth = 32;
    const Transform* ancestors[kMaxDepth];
    const RectLayout* layouts[kMaxDepth];
    std::size_t depth = 0;
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        // The arrays are full, so the nested path takes over; it calls back here for the parent
        // layout, whose chain is shorter.
        if (depth == kMaxDepth) return rectInRootNested(root, factor);
        ancestors[depth] = t;
        layouts[depth] = t->gameObject().getComponent<RectLayout>();
        ++depth;
    }
    Rect parent = root;
    // Entry i's own ancestors start at i + 1: with depth 3, the outermost (i = 2) gets none and
    // the nearest (i = 0) gets two.
    for (std::size_t i = depth; i-- > 0;)
        if (layouts[i]) parent = layouts[i]->rectInParent(parent, factor, ancestors + i + 1, depth - i - 1);
    return rectInParent(parent, factor, ancestors, depth);
}

Rect RectLayout::rectInRootNested(Rect root, float factor) const {
    Vec2 units{factor, factor};
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        units.x *= std::abs(t->localScale().x);
        units.y *= std::abs(t->localScale().y);
    }
    const RectLayout* p = parentLayout(*this);
    return placeScaled(p ? p->rectInRoot(root, factor) : root, units);
}

Rect RectLayout::rectInParent(Rect parent, float factor, const Transform* const* ancestors, std::size_t count) const {
    // Pixels per reference unit here: the layout's factor times the scale of every ancestor.
    Vec2 units{factor, factor};
    // `parent` already includes these scales, so dividing by them gives back its unscaled size:
    // 200 units at scale 2 are 400 pixels, and 400 / 2 = 200.
    for (std::size_t i = 0; i < count; ++i) {
        units.x *= std::abs(ancestors[i]->localScale().x);
        units.y *= std::abs(ancestors[i]->localScale().y);
    }
    return placeScaled(parent, units);
}

Rect RectLayout::placeScaled(Rect parent, Vec2 units) const {
    const Vec3 own = transform().localScale();
    const float sx = std::abs(own.x), sy = std::abs(own.y);
    // Written as a negation so that NaN is caught along with zero; the widget collapses to an
    // empty rectangle at the parent's corner.
    if (!(units.x > 0) || !(units.y > 0)) return {parent.x, parent.y, 0, 0};
    // The widget's own scale shrinks or grows it about its pivot, children with it.
    const Rect r = rectIn(parent, units);
    // The pivot point stays put: 100 pixels from x = 0 with pivot 0.5 and scale 2 become 200
    // pixels from x = -50.
    const float px = r.x + r.width * pivot.x, py = r.y + r.height * pivot.y;
    return {px - r.width * sx * pivot.x, py - r.height * sy * pivot.y, r.width * sx, r.height * sy};
}

Rect RectLayout::paintRect(Vec2 screenSize) const {
    Rect r = screenRect(screenSize);
    if (!bleed) return r;
    const Rect root = LayoutArea::root(screenSize);
    // Half a pixel of slack, so float rounding does not stop an edge from counting as touching the
    // root's.
    constexpr float kTouch = 0.5f;
    const float right = r.x + r.width, bottom = r.y + r.height;
    float x0 = r.x, y0 = r.y, x1 = right, y1 = bottom;
    // Each edge is tested on its own, so a backdrop meeting only one side of the root grows only
    // there.
    if (r.x <= root.x + kTouch) x0 = 0;
    if (r.y <= root.y + kTouch) y0 = 0;
    if (right >= root.x + root.width - kTouch) x1 = screenSize.x;
    if (bottom >= root.y + root.height - kTouch) y1 = screenSize.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectLayout::paintRect() const {
    return paintRect({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

Rect RectLayout::screenRect() const {
    return screenRect({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

}  // namespace qel
