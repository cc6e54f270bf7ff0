/*
 * Places a collider's local shape in the world, for trigger boxes and for rays. Both uses take the
 * object's position and rotation plus a scale multiplied up the parent chain. worldBounds carries
 * the shape's corners out to world space; intersect carries the ray in, leaves the shape test to
 * intersectLocal and brings only the normal back out.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/engine/Transform.h"

namespace qel {
namespace {

Vec3 worldScale(const Transform& t) {
    Vec3 s = t.localScale();
    for (const Transform* p = t.parent(); p; p = p->parent()) s = s.scaled(p->localScale());
    return s;
}

Vec3 divide(Vec3 v, Vec3 s) {
    // An axis scaled to nearly zero gives 0 rather than an infinity or NaN that would spread
    // through the ray test.
    auto safe = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : 0.0f; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

}  // namespace

Vec3 Collider::worldCenter() const {
    const Transform& t = gameObject().transform();
    return t.position() + t.rotation().rotate(center.scaled(worldScale(t)));
}

Bounds Collider::worldBounds() const {
    const Transform& t = gameObject().transform();
    const Vec3 scale = worldScale(t), h = localHalfExtents();
    // Each walks the parents: once for the eight corners.
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    // Starts inside out, so the first corner replaces both ends.
    Bounds b{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 (binary 101) is +x, -y, +z.
        const Vec3 corner{center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y), center.z + ((i & 4) ? h.z : -h.z)};
        const Vec3 w = position + rotation.rotate(corner.scaled(scale));
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
    }
    return b;
}

void Collider::awake() { engine().addPhysicsStepPump(&Physics::stepTriggers); }

std::optional<RayIntersection> Collider::intersect(const Ray& worldRay) const {
    const Transform& t = gameObject().transform();
    const Quat inv = t.rotation().inverse();
    const Vec3 scale = worldScale(t);
    // Into local space; with the direction scaled alike the ray parameter stays the world distance.
    const Vec3 origin = divide(inv.rotate(worldRay.origin - t.position()), scale) - center;
    const Vec3 direction = divide(inv.rotate(worldRay.direction.normalized()), scale);
    auto hit = intersectLocal(origin, direction);
    if (!hit) return hit;
    // Normals take the inverse scale to stay perpendicular: with scale (2, 1, 1), (1, 1, 0)
    // becomes (0.5, 1, 0) before normalising.
    hit->normal = t.rotation().rotate(divide(hit->normal, scale)).normalized();
    return hit;
}

}  // namespace qel
