#pragma once
// Position, rotation and scale of an object, relative to its parent, and the object hierarchy.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace qel {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const {
        settleTurns();
        return localRotation_;
    }
    void setLocalRotation(Quat q) {
        pendingTurns_ = 0;
        localRotation_ = q;
    }
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }
    // Turns the local rotation by `turn` (the rotation times `turn`), as setLocalRotation(localRotation() *
    // turn) would, but the products are taken, in order, only when the rotation is next read: a prop
    // turning every frame that nothing looks at costs none. `turn` must stay where it is, unchanged,
    // until the turns are settled (a read, or settleTurns() before it changes), as a spinner's kept turn.
    void turnLater(const Quat& turn) {
        if (&turn != pendingTurn_) [[unlikely]]
            switchTurn(turn);
        ++pendingTurns_;
    }
    void settleTurns() const {
        if (pendingTurns_ != 0) [[unlikely]]
            applyTurns();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 forward() const { return rotation().rotate(Vec3::forward()); }
    Vec3 up() const { return rotation().rotate(Vec3::up()); }
    Vec3 right() const { return rotation().rotate(Vec3::right()); }
    Vec3 transformPoint(Vec3 local) const;
    void lookAt(Vec3 worldTarget) { setRotation(Quat::lookRotation(worldTarget - position())); }

    Transform* parent() const { return parent_; }
    // Keeps the world position when `keepWorld`, as engines do by default.
    void setParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // A direct child by name, or a path "a/b/c" below this transform.
    Transform* find(std::string_view path) const;
    Transform& root();
    bool isChildOf(const Transform& other) const;

private:
    friend class GameObject;
    friend class Engine;
    void switchTurn(const Quat& turn);
    [[gnu::noinline]] void applyTurns() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    // Settled by reads, so a const read may take the pending turns' products.
    mutable Quat localRotation_;
    mutable std::uint32_t pendingTurns_ = 0;
    const Quat* pendingTurn_ = nullptr;
    Vec3 localScale_ = Vec3::one();
};

}  // namespace qel
