/*
 * Finds the nearest solid collider along a ray, and tracks which colliders overlap a trigger from
 * one physics step to the next. Both start from the engine's current colliders. stepTriggers()
 * builds the set of overlapping pairs, compares it with the set kept from the last step and turns
 * the differences into enter and exit calls. resetStatics() forgets the kept set, so pairs that
 * overlap after it count as entered anew.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"

namespace qel {

GameObject& RaycastHit::gameObject() const { return collider->gameObject(); }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) { return Raycast(ray, hit, maxDistance, nullptr); }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, const GameObject* ignored) {
    const Ray r{ray.origin, ray.direction.normalized()};
    if (r.direction == Vec3{}) return false;
    Collider* best = nullptr;
    RayIntersection bestHit;
    bestHit.distance = maxDistance;
    for (Collider* c : engine().findObjectsOfType<Collider>()) {
        if (!c->enabled() || c->isTrigger) continue;
        // A ray cast from inside a body would otherwise stop at the body's own box.
        if (ignored && (&c->gameObject() == ignored || c->transform().isChildOf(ignored->transform()))) continue;
        auto found = c->intersect(r);
        // A hit at exactly maxDistance counts; between equal distances the collider found first
        // stays.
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

namespace qel {

namespace {
// Contacts by the colliders' serials, so a destroyed collider is never touched again.
std::set<std::pair<std::uint64_t, std::uint64_t>>& contacts() {
    static std::set<std::pair<std::uint64_t, std::uint64_t>> c;
    return c;
}

void tell(Collider& self, Collider& other, bool enter) {
    for (Component* c : self.gameObject().getComponents<Component>()) {
        // An earlier callback in this loop may have destroyed a later component.
        if (c->isDestroyed()) continue;
        if (enter) c->onTriggerEnter(other);
        else c->onTriggerExit(other);
    }
}
}  // namespace

void Physics::resetStatics() { contacts().clear(); }
QEL_REGISTER_STATIC_RESET(Physics::resetStatics);

void Physics::stepTriggers() {
    std::vector<Collider*> live;
    for (Collider* c : engine().findObjectsOfType<Collider>()) {
        if (c->enabled()) live.push_back(c);
    }
    const bool anyTrigger = std::any_of(live.begin(), live.end(), [](const Collider* c) { return c->isTrigger; });
    // With kept contacts the step must go on even without a trigger, or the old pairs would not be
    // cleared.
    if (!anyTrigger && contacts().empty()) return;
    // Each shape's box once per step, not once for every trigger it is tested against.
    std::vector<Bounds> bounds;
    bounds.reserve(live.size());
    for (const Collider* c : live) bounds.push_back(c->worldBounds());
    std::set<std::pair<std::uint64_t, std::uint64_t>> now;
    for (std::size_t i = 0; i < live.size(); ++i) {
        const Collider* t = live[i];
        if (!t->isTrigger) continue;
        for (std::size_t j = 0; j < live.size(); ++j) {
            const Collider* o = live[j];
            if (o == t || &o->gameObject() == &t->gameObject()) continue;
            // The trigger comes first in the pair; boxes that merely touch count as overlapping.
            if (bounds[i].intersects(bounds[j])) now.insert({t->serial(), o->serial()});
        }
    }
    if (now == contacts()) return;
    std::map<std::uint64_t, Collider*> bySerial;
    for (Collider* c : live) bySerial[c->serial()] = c;
    std::vector<std::pair<Collider*, Collider*>> entered, left;
    for (const auto& pair : now)
        if (!contacts().contains(pair)) entered.push_back({bySerial[pair.first], bySerial[pair.second]});
    for (const auto& pair : contacts()) {
        if (now.contains(pair)) continue;
        // A pair with a collider that is gone or disabled is dropped here without exit calls.
        const auto t = bySerial.find(pair.first), o = bySerial.find(pair.second);
        if (t != bySerial.end() && o != bySerial.end()) left.push_back({t->second, o->second});
    }
    // Replaced only after both lists are built from it, and before the callbacks, so that a reset
    // made by one of them is not overwritten.
    contacts() = std::move(now);
    for (auto [t, o] : entered) {
        tell(*t, *o, true);
        tell(*o, *t, true);
    }
    for (auto [t, o] : left) {
        tell(*t, *o, false);
        tell(*o, *t, false);
    }
}

}  // namespace qel
