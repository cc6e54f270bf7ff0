#include "platform/physics/Physics.h"

#include <algorithm>
#include <utility>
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
    for (Component* member : engine().registered<Collider>().members()) {
        auto* c = static_cast<Collider*>(member);
        if (c->isTrigger) continue;
        if (ignored && (&c->gameObject() == ignored || c->transform().isChildOf(ignored->transform()))) continue;
        auto found = c->intersect(r);
        if (!found || found->distance > bestHit.distance) continue;
        // Of two shapes at the same distance the one added first, whatever the registry's order.
        if (best && found->distance == bestHit.distance && c->serial() > best->serial()) continue;
        best = c;
        bestHit = *found;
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

using Contact = std::pair<std::uint64_t, std::uint64_t>;  // the trigger's serial, the other's

// Contacts by the colliders' serials, sorted, so a destroyed collider is never touched again.
std::vector<Contact>& contacts() {
    static std::vector<Contact> c;
    return c;
}

void tell(Collider& self, Collider& other, bool enter) {
    for (Component* c : self.gameObject().getComponents<Component>()) {
        if (c->isDestroyed()) continue;
        if (enter) c->onTriggerEnter(other);
        else c->onTriggerExit(other);
    }
}

struct Shape {
    Collider* collider;
    Bounds bounds;
};

Collider* find(const std::vector<Shape>& bySerial, std::uint64_t serial) {
    const auto at = std::lower_bound(bySerial.begin(), bySerial.end(), serial,
                                     [](const Shape& s, std::uint64_t v) { return s.collider->serial() < v; });
    return at != bySerial.end() && at->collider->serial() == serial ? at->collider : nullptr;
}

// Out of line, so that a step without triggers returns without its register saves.
[[gnu::noinline]] void stepContacts(const std::vector<Component*>& members);

}  // namespace

void Physics::resetStatics() { contacts().clear(); }
QEL_REGISTER_STATIC_RESET(Physics::resetStatics);

void Physics::stepTriggers() {
    const std::vector<Component*>& members = engine().registered<Collider>().members();
    const bool anyTrigger =
        std::any_of(members.begin(), members.end(), [](const Component* c) { return static_cast<const Collider*>(c)->isTrigger; });
    if (!anyTrigger && contacts().empty()) return;
    stepContacts(members);
}

namespace {

void stepContacts(const std::vector<Component*>& members) {
    // A copy with each shape's box, taken before any callback can enable or disable a collider; the
    // members stay allocated until the frame's end, so what a callback destroys can still be told.
    std::vector<Shape> live;
    live.reserve(members.size());
    for (Component* c : members) {
        auto* collider = static_cast<Collider*>(c);
        live.push_back({collider, collider->worldBounds()});
    }
    std::vector<Contact> now;
    for (const Shape& t : live) {
        if (!t.collider->isTrigger) continue;
        for (const Shape& o : live) {
            if (o.collider == t.collider || &o.collider->gameObject() == &t.collider->gameObject()) continue;
            if (t.bounds.intersects(o.bounds)) now.push_back({t.collider->serial(), o.collider->serial()});
        }
    }
    std::sort(now.begin(), now.end());
    if (now == contacts()) return;
    std::sort(live.begin(), live.end(), [](const Shape& a, const Shape& b) { return a.collider->serial() < b.collider->serial(); });
    std::vector<std::pair<Collider*, Collider*>> entered, left;
    std::vector<Contact>& before = contacts();
    std::size_t i = 0, j = 0;
    // Both lists are sorted: one merge finds the new contacts and the ended ones.
    while (i < now.size() || j < before.size()) {
        if (j == before.size() || (i < now.size() && now[i] < before[j])) {
            entered.push_back({find(live, now[i].first), find(live, now[i].second)});
            ++i;
        } else if (i == now.size() || before[j] < now[i]) {
            Collider* t = find(live, before[j].first);
            Collider* o = find(live, before[j].second);
            if (t && o) left.push_back({t, o});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    before = std::move(now);
    for (auto [t, o] : entered) {
        tell(*t, *o, true);
        tell(*o, *t, true);
    }
    for (auto [t, o] : left) {
        tell(*t, *o, false);
        tell(*o, *t, false);
    }
}

}  // namespace

}  // namespace qel
