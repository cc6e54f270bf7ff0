#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace qel {
namespace {

Vec3 worldScale(const Transform& t) {
    Vec3 s = t.localScale();
    for (const Transform* p = t.parent(); p; p = p->parent()) s = s.scaled(p->localScale());
    return s;
}

Vec3 divide(Vec3 v, Vec3 s) {
    auto safe = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : 0.0f; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

}  // namespace

Vec3 Collider::worldCenter() const {
    const Transform& t = gameObject().transform();
    return t.position() + t.rotation().rotate(center.scaled(worldScale(t)));
}

std::optional<RayIntersection> Collider::intersect(const Ray& worldRay) const {
    const Transform& t = gameObject().transform();
    const Quat inv = t.rotation().inverse();
    const Vec3 scale = worldScale(t);
    // Into local space; with the direction scaled alike the ray parameter stays the world distance.
    const Vec3 origin = divide(inv.rotate(worldRay.origin - t.position()), scale) - center;
    const Vec3 direction = divide(inv.rotate(worldRay.direction.normalized()), scale);
    auto hit = intersectLocal(origin, direction);
    if (!hit) return hit;
    hit->normal = t.rotation().rotate(divide(hit->normal, scale)).normalized();
    return hit;
}

}  // namespace qel
