/*
 * Intersects a ray with a box by clipping the ray's line against the three pairs of faces in turn.
 * The axes of the last entry and the first exit also give the normal.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>
#include <limits>

namespace qel {

// Slab test; a ray starting inside reports where it leaves.
std::optional<RayIntersection> BoxCollider::intersectLocal(Vec3 o, Vec3 d) const { return slab(size, o, d); }

std::optional<RayIntersection> BoxCollider::slab(Vec3 size, Vec3 o, Vec3 d) {
    const float half[3] = {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
    const float org[3] = {o.x, o.y, o.z};
    const float dir[3] = {d.x, d.y, d.z};
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1, farAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them: outside it misses, between them
        // it is not limited.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (org[i] < -half[i] || org[i] > half[i]) return std::nullopt;
            continue;
        }
        float t1 = (-half[i] - org[i]) / dir[i];
        float t2 = (half[i] - org[i]) / dir[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) tNear = t1, nearAxis = i;
        if (t2 < tFar) tFar = t2, farAxis = i;
        if (tNear > tFar) return std::nullopt;
    }
    if (tFar < 0) return std::nullopt;
    // Size 2 on each axis, origin (-3, 0, 0), direction +x: entry 2, exit 4, so t is 2 with normal
    // -x. From the centre the entry is -1, so t is the exit, 1, with normal +x.
    const bool inside = tNear < 0;
    const float t = inside ? tFar : tNear;
    const int axis = inside ? farAxis : nearAxis;
    float n[3] = {0, 0, 0};
    if (axis >= 0) n[axis] = dir[axis] > 0 ? (inside ? 1.0f : -1.0f) : (inside ? -1.0f : 1.0f);
    return RayIntersection{t, {n[0], n[1], n[2]}};
}

}  // namespace qel
