/*
 * Keeps position, rotation and scale relative to the parent and works out world values on demand
 * by walking up the parent links. World setters go the other way, through the parent's current
 * state. Turns can stay pending as a count until the rotation is read, and reparenting relinks the
 * tree before it refreshes the owner's active state.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace qel {

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = rotation().rotate(local.scaled(localScale_));
    for (const Transform* t = parent_; t; t = t->parent_) p = p.scaled(t->localScale_);
    return position() + p;
}

void Transform::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    Vec3 d = parent_->rotation().inverse().rotate(world - parent_->position());
    Vec3 s = Vec3::one();
    for (const Transform* t = parent_; t; t = t->parent_) s = s.scaled(t->localScale_);
    // Unrotated under scales 2 and 3, a world offset of 6 is stored as 1. An axis scaled to zero
    // gets 0 instead of a division by zero.
    localPosition_ = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Quat Transform::rotation() const {
    settleTurns();
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) { setLocalRotation(parent_ ? parent_->rotation().inverse() * world : world); }

void Transform::switchTurn(const Quat& turn) {
    // Turns still pending were counted against the old turn, so they are applied before the
    // pointer changes. The new turn is kept by address and must outlive its use.
    settleTurns();
    pendingTurn_ = &turn;
}

// One product per turn, in order, as if each had been taken when it was asked for.
void Transform::applyTurns() const {
    const Quat turn = *pendingTurn_;
    for (std::uint32_t i = 0; i < pendingTurns_; ++i) localRotation_ = localRotation_ * turn;
    pendingTurns_ = 0;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    // Refusing itself and its own descendants keeps the tree free of cycles, which would make the
    // walks up parent_ endless.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    // Both depend on the parent chain, so they are read before it is relinked.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        owner_->scene_ = parent->owner_->scene_;
    }
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    owner_->refreshActive(parent ? parent->owner_->activeInHierarchy() : true);
}

Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    // An empty path gives this transform. For "a/b" the first round finds child a and leaves "b",
    // the second looks for b under it.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (!c->owner_->isDestroyed() && c->owner_->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

}  // namespace qel
