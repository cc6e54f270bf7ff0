#include "app/WorldPainter.h"

#include <algorithm>
#include <cmath>

#include "app/DrawList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/RenderSettings.h"
#include "platform/kits/BreakableTarget.h"
#include "platform/kits/FirstPersonRig.h"
#include "platform/kits/SniperGun.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace app {

namespace {

constexpr float kNear = 0.1f;
constexpr float kPi = 3.14159265358979f;
constexpr double kBurstSeconds = 0.6;

qel::Color colorOf(const qel::MeshRenderer& r) {
    if (!r.material) return qel::Color::gray();
    return {r.material->r, r.material->g, r.material->b, r.material->a};
}

qel::Color shade(qel::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A world-space polygon clipped to the near plane and projected; empty when wholly behind it.
std::vector<qel::Vec2> projectPolygon(const WorldPainter::View& v, const std::vector<qel::Vec3>& world) {
    std::vector<qel::Vec3> cam;
    for (const qel::Vec3& p : world) cam.push_back(v.toCamera(p));
    std::vector<qel::Vec3> clipped;
    for (std::size_t i = 0; i < cam.size(); ++i) {
        const qel::Vec3 a = cam[i], b = cam[(i + 1) % cam.size()];
        const bool ain = a.z >= kNear, bin = b.z >= kNear;
        if (ain) clipped.push_back(a);
        if (ain != bin) {
            const float t = (kNear - a.z) / (b.z - a.z);
            clipped.push_back(a + (b - a) * t);
        }
    }
    std::vector<qel::Vec2> out;
    for (const qel::Vec3& p : clipped) out.push_back(v.project(p));
    // Then to a margin around the screen: points just past the near plane land far outside it, where
    // the rasteriser's fixed-point arithmetic would overflow.
    const float lo[2] = {-v.cx * 2, -v.cy * 2}, hi[2] = {v.cx * 4, v.cy * 4};
    for (int axis = 0; axis < 2; ++axis) {
        for (int side = 0; side < 2; ++side) {
            std::vector<qel::Vec2> next;
            auto inside = [&](qel::Vec2 p) {
                const float c = axis == 0 ? p.x : p.y;
                return side == 0 ? c >= lo[axis] : c <= hi[axis];
            };
            for (std::size_t i = 0; i < out.size(); ++i) {
                const qel::Vec2 a = out[i], b = out[(i + 1) % out.size()];
                const bool ain = inside(a), bin = inside(b);
                if (ain) next.push_back(a);
                if (ain != bin) {
                    const float edge = side == 0 ? lo[axis] : hi[axis];
                    const float ca = axis == 0 ? a.x : a.y, cb = axis == 0 ? b.x : b.y;
                    const float t = (edge - ca) / (cb - ca);
                    next.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
                }
            }
            out = std::move(next);
        }
    }
    return out;
}

struct Item {
    float depth;  // of its farthest point: far things first
    const qel::GameObject* object;
    const qel::MeshRenderer* renderer;
};

void paintBox(DrawList& out, const WorldPainter::View& v, const qel::GameObject& o, const qel::BoxCollider& box, qel::Color c) {
    const qel::Transform& t = o.transform();
    const qel::Vec3 h = box.size * 0.5f;
    auto corner = [&](float sx, float sy, float sz) { return t.transformPoint(box.center + qel::Vec3{h.x * sx, h.y * sy, h.z * sz}); };
    // Faces by their outward normal in local space; lit from above and a little from the left.
    struct FaceDef {
        qel::Vec3 n;
        float s[4][3];
        float light;
    };
    static const FaceDef faces[6] = {
        {{0, 1, 0}, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}, 1.0f},
        {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, 0.5f},
        {{0, 0, -1}, {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}, 0.85f},
        {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, 0.7f},
        {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, 0.75f},
        {{1, 0, 0}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}, 0.65f},
    };
    for (const FaceDef& f : faces) {
        std::vector<qel::Vec3> pts;
        for (const auto& s : f.s) pts.push_back(corner(s[0], s[1], s[2]));
        // Only faces turned towards the eye: a box's front faces never overlap each other.
        const qel::Vec3 centre = (pts[0] + pts[2]) * 0.5f;
        const qel::Vec3 normal = t.transformPoint(box.center + f.n) - t.transformPoint(box.center);
        if (normal.dot(v.eye - centre) <= 0) continue;
        const std::vector<qel::Vec2> screen = projectPolygon(v, pts);
        out.polygon(screen.data(), static_cast<int>(screen.size()), shade(c, f.light));
    }
}

// A disc of `radius` pixels as a fan.
void disc(DrawList& out, qel::Vec2 c, float rx, float ry, qel::Color color, int segments = 28) {
    std::vector<qel::Vec2> pts;
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    out.polygon(pts.data(), segments, color);
}

void paintSphere(DrawList& out, const WorldPainter::View& v, qel::Vec3 centre, float radius, qel::MeshRenderer::Mesh mesh, qel::Color c) {
    const qel::Vec3 cam = v.toCamera(centre);
    if (cam.z - radius < kNear) return;
    const qel::Vec2 p = v.project(cam);
    const float r = radius * v.focal / cam.z;
    if (mesh == qel::MeshRenderer::Mesh::Bottle) {
        // Body, shoulder and neck inside the collider's height, a cap on top.
        const float w = r * 0.8f;
        out.fill({p.x - w, p.y - r * 0.2f, 2 * w, r * 1.2f}, c);
        disc(out, {p.x, p.y - r * 0.2f}, w, r * 0.35f, c, 16);
        out.fill({p.x - w * 0.35f, p.y - r * 0.95f, w * 0.7f, r * 0.8f}, c);
        out.fill({p.x - w * 0.42f, p.y - r, w * 0.84f, r * 0.15f}, {0.75f, 0.65f, 0.2f, 1});
        out.fill({p.x - w * 0.6f, p.y - r * 0.05f, w * 0.25f, r * 0.9f}, {1, 1, 1, 0.35f});
        return;
    }
    disc(out, p, r, r, c);
    disc(out, {p.x - r * 0.35f, p.y - r * 0.35f}, r * 0.3f, r * 0.25f, {1, 1, 1, 0.35f}, 12);
    // Stem and leaf.
    out.fill({p.x - r * 0.06f, p.y - r * 1.2f, r * 0.12f, r * 0.3f}, {0.35f, 0.22f, 0.1f, 1});
    out.triangle({p.x, p.y - r * 1.05f}, {p.x + r * 0.5f, p.y - r * 1.3f}, {p.x + r * 0.45f, p.y - r * 0.95f}, {0.2f, 0.6f, 0.15f, 1});
}

void paintSky(DrawList& out, float w, float h, float horizon) {
    qel::Color top{0.45f, 0.7f, 0.95f, 1};
    if (const auto& sky = qel::RenderSettings::skybox) top = {sky->r, sky->g, sky->b, 1};
    const qel::Color low{std::min(1.0f, top.r * 0.6f + 0.4f), std::min(1.0f, top.g * 0.6f + 0.4f), std::min(1.0f, top.b * 0.6f + 0.4f), 1};
    out.fill({0, 0, w, h}, low);
    // The gradient ends at the horizon; above the screen when looking far down.
    const float y = std::clamp(horizon, 0.0f, h);
    if (y > 0) {
        const int bands = 8;
        for (int i = 0; i < bands; ++i) {
            const float t = static_cast<float>(i) / bands;
            const qel::Color c{top.r + (low.r - top.r) * t, top.g + (low.g - top.g) * t, top.b + (low.b - top.b) * t, 1};
            out.fill({0, y * t, w, y / bands + 1}, c);
        }
    }
}

void paintSight(DrawList& out, float w, float h, const qel::SniperGun* gun) {
    const qel::Vec2 c{w * 0.5f, h * 0.5f};
    const qel::Color ink{0.05f, 0.05f, 0.05f, 0.9f};
    if (gun && gun->zoomStep() > 0) {
        // Scope: black outside a circle, a fine cross inside it.
        const float r = h * 0.45f, far = std::sqrt(w * w + h * h);
        const int n = 48;
        for (int i = 0; i < n; ++i) {
            const float a0 = 2 * kPi * static_cast<float>(i) / n, a1 = 2 * kPi * static_cast<float>(i + 1) / n;
            const qel::Vec2 q[4] = {{c.x + r * std::cos(a0), c.y + r * std::sin(a0)},
                                    {c.x + far * std::cos(a0), c.y + far * std::sin(a0)},
                                    {c.x + far * std::cos(a1), c.y + far * std::sin(a1)},
                                    {c.x + r * std::cos(a1), c.y + r * std::sin(a1)}};
            out.polygon(q, 4, qel::Color::black());
        }
        out.line({c.x - r, c.y}, {c.x + r, c.y}, 2, ink);
        out.line({c.x, c.y - r}, {c.x, c.y + r}, 2, ink);
        for (int k = 1; k <= 4; ++k) {
            const float d = r * 0.15f * static_cast<float>(k);
            out.line({c.x - 6, c.y + d}, {c.x + 6, c.y + d}, 2, ink);
        }
        return;
    }
    const float s = h * 0.025f, gap = h * 0.008f;
    const qel::Color white{1, 1, 1, 0.9f};
    for (int pass = 0; pass < 2; ++pass) {
        const qel::Color col = pass == 0 ? ink : white;
        const float wd = pass == 0 ? 4.0f : 2.0f;
        out.line({c.x - s, c.y}, {c.x - gap, c.y}, wd, col);
        out.line({c.x + gap, c.y}, {c.x + s, c.y}, wd, col);
        out.line({c.x, c.y - s}, {c.x, c.y - gap}, wd, col);
        out.line({c.x, c.y + gap}, {c.x, c.y + s}, wd, col);
    }
}

}  // namespace

qel::Vec3 WorldPainter::View::toCamera(qel::Vec3 world) const { return rotation.inverse().rotate(world - eye); }

qel::Vec2 WorldPainter::View::project(qel::Vec3 p) const { return {cx + p.x * focal / p.z, cy - p.y * focal / p.z}; }

void WorldPainter::trackBreaks() {
    const double now = qel::Engine::instance().realTime();
    std::map<const qel::BreakableTarget*, bool> seen;
    for (const qel::BreakableTarget* t : qel::Engine::instance().findObjectsOfType<qel::BreakableTarget>(true)) {
        const auto it = seen_.find(t);
        if (t->broken() && it != seen_.end() && !it->second) {
            const auto* r = t->gameObject().getComponent<qel::MeshRenderer>();
            const auto* s = t->gameObject().getComponent<qel::SphereCollider>();
            bursts_.push_back({s ? s->worldCenter() : t->transform().position(), r ? colorOf(*r) : qel::Color::white(), now});
        }
        seen[t] = t->broken();
    }
    seen_ = std::move(seen);
    std::erase_if(bursts_, [now](const Burst& b) { return now - b.start > kBurstSeconds || now < b.start; });
}

std::optional<WorldPainter::View> WorldPainter::cameraView(float width, float height) {
    qel::Engine& engine = qel::Engine::instance();
    qel::GameObject* camera = engine.findWithTag("MainCamera");
    if (!camera) return std::nullopt;
    const qel::FirstPersonRig* rig = engine.findObjectOfType<qel::FirstPersonRig>();
    const float fov = rig ? rig->fieldOfView : 60.0f;
    View v;
    v.eye = camera->transform().position();
    v.rotation = camera->transform().rotation();
    v.cx = width * 0.5f;
    v.cy = height * 0.5f;
    v.focal = height * 0.5f / std::tan(std::clamp(fov, 1.0f, 170.0f) * kPi / 360.0f);
    return v;
}

bool WorldPainter::paint(DrawList& out, float width, float height) {
    qel::Engine& engine = qel::Engine::instance();
    trackBreaks();
    const std::optional<View> view = cameraView(width, height);
    if (!view) return false;
    const View& v = *view;
    const qel::GameObject* camera = engine.findWithTag("MainCamera");

    // The horizon: where a far point straight ahead at eye height lands.
    const qel::Vec3 ahead = v.toCamera(v.eye + qel::Vec3{camera->transform().forward().x, 0, camera->transform().forward().z}.normalized() * 1000.0f);
    const float horizon = ahead.z > kNear ? v.project(ahead).y : (camera->transform().forward().y > 0 ? height : 0.0f);
    paintSky(out, width, height, horizon);

    std::vector<Item> items;
    for (const qel::MeshRenderer* r : engine.findObjectsOfType<qel::MeshRenderer>()) {
        if (!r->enabled()) continue;
        const qel::GameObject& o = r->gameObject();
        float depth = 0;
        if (const auto* box = o.getComponent<qel::BoxCollider>()) {
            const qel::Vec3 h = box->size * 0.5f;
            for (int i = 0; i < 8; ++i) {
                const qel::Vec3 p = o.transform().transformPoint(box->center + qel::Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
                depth = std::max(depth, (p - v.eye).length());
            }
        } else if (const auto* s = o.getComponent<qel::SphereCollider>()) {
            depth = (s->worldCenter() - v.eye).length() + s->radius;
        } else {
            continue;
        }
        items.push_back({depth, &o, r});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    for (const Item& it : items) {
        const qel::Color c = colorOf(*it.renderer);
        if (const auto* box = it.object->getComponent<qel::BoxCollider>()) {
            paintBox(out, v, *it.object, *box, c);
        } else if (const auto* s = it.object->getComponent<qel::SphereCollider>()) {
            const qel::Vec3 scale = it.object->transform().transformPoint(qel::Vec3{1, 0, 0}) - it.object->transform().position();
            paintSphere(out, v, s->worldCenter(), s->radius * scale.length(), it.renderer->mesh, c);
        }
    }

    // Pieces fly out and fall for a moment where a target broke.
    const double now = engine.realTime();
    for (const Burst& b : bursts_) {
        const float t = static_cast<float>(now - b.start);
        for (int k = 0; k < 10; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / 10.0f;
            const qel::Vec3 at = b.at + qel::Vec3{std::cos(a) * 2.5f * t, std::sin(a) * 2.5f * t - 4.0f * t * t, 0};
            const qel::Vec3 cam = v.toCamera(at);
            if (cam.z < kNear) continue;
            const qel::Vec2 p = v.project(cam);
            const float s = 0.14f * v.focal / cam.z;
            out.triangle({p.x - s, p.y + s}, {p.x + s, p.y + s * 0.5f}, {p.x, p.y - s}, b.color.withAlpha(1.0f - t / static_cast<float>(kBurstSeconds)));
        }
    }

    const qel::SniperGun* gun = engine.findObjectOfType<qel::SniperGun>();
    paintSight(out, width, height, gun);
    return true;
}

}  // namespace app
