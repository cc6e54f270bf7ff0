/*
 * Takes ownership of added components and carries changes of active state down the hierarchy,
 * having the engine activate or deactivate the components it reaches.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"

namespace qel {

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> c, std::uint8_t callbacks) {
    c->object_ = this;
    c->callbacks_ = callbacks;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // A destroyed object still takes ownership, so addComponent() has something to return, but the
    // component is marked dead and never registered.
    if (destroyed_) {
        ref.destroyed_ = true;
        return;
    }
    Engine::instance().registerComponent(ref);
}

void GameObject::setActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* parent = transform_.parent_;
    refreshActive(parent ? parent->gameObject().activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine& engine = Engine::instance();
    if (!awaitingAwake_) {
        // Index loop: a callback may add components to this object.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (c.destroyed_) continue;
            if (now) {
                engine.activate(c);
            } else {
                engine.deactivate(c);
            }
        }
    }
    // Runs after this object's own components. A child whose own flag is off stays inactive either
    // way, so the descent stops there.
    for (std::size_t i = 0; i < transform_.children_.size(); ++i) {
        transform_.children_[i]->gameObject().refreshActive(now);
    }
}

}  // namespace qel
