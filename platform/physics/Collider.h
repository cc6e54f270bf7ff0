#pragma once
// The shape of an object for ray casts. A trigger collider is passed through by rays. Shapes are given
// in the object's local space and follow its transform (position, rotation and scale of its parents).

#include <cstdint>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Ray.h"

namespace qel {

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
    bool intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
};

struct RayIntersection {
    float distance = 0;
    Vec3 normal;
};

class Collider : public Component {
public:
    // The engine lists the enabled colliders of active objects: what rays and trigger steps visit.
    using Registered = Collider;
    bool isTrigger = false;
    Vec3 center;

    // The nearest intersection in front of the ray's origin (distance >= 0), in world units.
    std::optional<RayIntersection> intersect(const Ray& worldRay) const;
    // The shape's centre in world space; where the headless aim goes.
    Vec3 worldCenter() const;
    // The world box around the shape (for trigger contacts).
    Bounds worldBounds() const;
    // The shape's half extents in its local space, around `center`.
    virtual Vec3 localHalfExtents() const = 0;
    // Trigger contacts are looked for after every physics step once a collider exists.
    void awake() override;
    // Unique for the process, never reused: a collider added later has a larger one. Rays give a tie of
    // distance to the collider added first.
    std::uint64_t serial() const { return serial_; }

private:
    std::uint64_t serial_ = nextSerial();
    static std::uint64_t nextSerial() {
        static std::uint64_t n = 0;
        return ++n;
    }

protected:
    // The same in the shape's local space, where the direction is not normalised.
    virtual std::optional<RayIntersection> intersectLocal(Vec3 origin, Vec3 direction) const = 0;
};

}  // namespace qel
