/*
 * Solves the quadratic for where the ray meets the sphere, taking the nearer root that is not
 * behind the origin.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace qel {

std::optional<RayIntersection> SphereCollider::intersectLocal(Vec3 o, Vec3 d) const {
    const float a = d.dot(d);
    if (a <= 1e-12f) return std::nullopt;
    const float b = o.dot(d);
    const float c = o.dot(o) - radius * radius;
    // b is half the usual linear term, so the factor 4 drops out.
    const float disc = b * b - a * c;
    if (disc < 0) return std::nullopt;
    const float root = std::sqrt(disc);
    float t = (-b - root) / a;
    if (t < 0) t = (-b + root) / a;  // origin inside: the exit point
    if (t < 0) return std::nullopt;
    const Vec3 p = o + d * t;
    // From inside, the normal is the reversed ray direction, not the surface's.
    return RayIntersection{t, c <= 0 ? -d : p};
}

}  // namespace qel
