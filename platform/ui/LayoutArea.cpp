#include "platform/ui/LayoutArea.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"

namespace qel {

namespace {

std::vector<LayoutArea::Obstacle>& list() {
    static std::vector<LayoutArea::Obstacle> obstacles;
    return obstacles;
}

constexpr float kLetterboxAspect = 4.0f / 3.0f;

// The last screen's root and scale: every widget's layout asks for them, many times a frame, while the
// screen and the obstacles change seldom.
struct Cached {
    bool valid = false;
    Vec2 screen;
    Rect root;
    float scale = 1;
};
Cached& cached() {
    static Cached c;
    return c;
}

void (*source)() = nullptr;
std::int64_t pulledAt = -1;  // the frame the source was last asked in

// The source asked once a frame, before the obstacles are read.
void pull() {
    if (!source) return;
    const std::int64_t frame = Engine::instance().frameCount();
    if (frame == pulledAt) return;
    pulledAt = frame;
    source();
}

}  // namespace

void LayoutArea::setSource(void (*refresh)()) {
    source = refresh;
    pulledAt = -1;
}

void LayoutArea::setObstacles(std::vector<Obstacle> obstacles) {
    pulledAt = Engine::instance().frameCount();  // what is set holds for this frame
    if (obstacles == list()) return;
    list() = std::move(obstacles);
    cached().valid = false;
}

const std::vector<LayoutArea::Obstacle>& LayoutArea::obstacles() {
    pull();
    return list();
}

float LayoutArea::screenScale(Vec2 screen) {
    if (!(screen.x > 0) || !(screen.y > 0)) return 1;
    return std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
}

Rect LayoutArea::obstacleRect(const Obstacle& o, Vec2 screen) {
    const float s = screenScale(screen);
    const float w = o.size.x > 0 ? std::min(screen.x, o.size.x * s) : screen.x;
    const float h = std::min(screen.y, o.size.y * s);
    float x = (screen.x - w) * 0.5f, y = screen.y - h;
    switch (o.place) {
        case Place::Top: y = 0; break;
        case Place::TopLeft: x = 0, y = 0; break;
        case Place::TopRight: x = screen.x - w, y = 0; break;
        case Place::At: y = std::clamp(o.top * screen.y, 0.0f, screen.y - h); break;
        case Place::Bottom: break;
    }
    return {x, y, w, h};
}

Rect LayoutArea::safeArea(Vec2 screen) {
    float top = 0, bottom = 0, left = 0, right = 0;
    for (const Obstacle& o : obstacles()) {
        const Rect r = obstacleRect(o, screen);
        if (r.width <= 0 || r.height <= 0) continue;
        // Each band is what covering the obstacle from that edge costs; the cheapest in area wins. A
        // band from an edge the obstacle does not touch reaches over the gap as well.
        struct Band {
            float* inset;
            float depth, cost;
        };
        const float toTop = r.y + r.height, toBottom = screen.y - r.y;
        const float toLeft = r.x + r.width, toRight = screen.x - r.x;
        Band bands[4] = {{&top, toTop, toTop * screen.x},
                         {&bottom, toBottom, toBottom * screen.x},
                         {&left, toLeft, toLeft * screen.y},
                         {&right, toRight, toRight * screen.y}};
        const Band* best = &bands[0];
        for (const Band& b : bands) {
            if (b.cost < best->cost) best = &b;
        }
        *best->inset = std::max(*best->inset, best->depth);
    }
    const float w = std::max(0.0f, screen.x - left - right), h = std::max(0.0f, screen.y - top - bottom);
    return {left, top, w, h};
}

Rect LayoutArea::root(Vec2 screen) {
    pull();
    Cached& c = cached();
    if (c.valid && c.screen.x == screen.x && c.screen.y == screen.y) return c.root;
    Rect r = safeArea(screen);
    if (r.height > 0 && r.width / r.height < kLetterboxAspect) {
        const float h = r.width / kLetterboxAspect;
        r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
    c.valid = true;
    c.screen = screen;
    c.root = r;
    c.scale = scaleIn(r);
    return r;
}

float LayoutArea::scale(Vec2 screen) {
    root(screen);
    return cached().scale;
}

void LayoutArea::resetStatics() {
    list().clear();
    cached().valid = false;
    pulledAt = -1;
}

QEL_REGISTER_STATIC_RESET(LayoutArea::resetStatics);

}  // namespace qel
