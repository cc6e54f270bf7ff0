#include "platform/physics/Physics.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

namespace qel {

GameObject& RaycastHit::gameObject() const { return collider->gameObject(); }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    const Ray r{ray.origin, ray.direction.normalized()};
    if (r.direction == Vec3{}) return false;
    Collider* best = nullptr;
    RayIntersection bestHit;
    bestHit.distance = maxDistance;
    for (Collider* c : engine().findObjectsOfType<Collider>()) {
        if (!c->enabled() || c->isTrigger) continue;
        auto found = c->intersect(r);
        if (found && found->distance <= bestHit.distance && (!best || found->distance < bestHit.distance)) {
            best = c;
            bestHit = *found;
        }
    }
    if (!best) return false;
    hit.collider = best;
    hit.distance = bestHit.distance;
    hit.normal = bestHit.normal;
    hit.point = r.at(bestHit.distance);
    return true;
}

}  // namespace qel
