/*
 * Holds an object's state and its component list, and answers typed look-ups on that list and
 * along the transform tree. addComponent builds a component and hands it to attach, while the
 * look-ups test the list entries with dynamic_cast and pass over destroyed ones. The engine and
 * Transform are friends, since the constructor and the state flags are private.
 */
#pragma once
// An object of a scene: name, tag, active flag, transform and components.
// Objects are created and destroyed through the engine (Engine::create / Engine::destroy).

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Transform.h"

namespace qel {

class Scene;

class GameObject {
public:
    // With copying deleted there is no move either, so the address that transform_ receives at
    // construction stays valid for the object's life.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool isDestroyed() const { return destroyed_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        // A class derived from a registered kind inherits Registered and so joins the base kind's
        // registry. The id is set before attach takes the component over.
        if constexpr (requires { typename T::Registered; }) c->registry_ = ComponentRegistry::idOf<typename T::Registered>();
        attach(std::move(c), Component::callbacksOf<T>());
        return ref;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            // The cast also matches base classes and interfaces, so the first match in list order
            // may be of a derived type.
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Depth first over this object and its descendants.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search for its whole branch, not just for itself.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        // Starts at this object, then climbs to the root. Active flags are not checked, so a
        // component on an inactive object is found too.
        for (const GameObject* o = this; o; o = o->transform_.parent() ? &o->transform_.parent()->gameObject() : nullptr) {
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    // Unfiltered: entries already marked destroyed can still be in it.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    explicit GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}
    void attach(std::unique_ptr<Component> c, std::uint8_t callbacks);
    void refreshActive(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    bool awaitingAwake_ = false;  // created by a deferred build that has not returned yet
};

}  // namespace qel
