#pragma once
// A behaviour attached to an object. The engine calls the overridden callbacks: awake at creation
// (when the object first becomes active), onEnable/onDisable, start before the first update, update and
// lateUpdate each frame, fixedUpdate each physics step, onGUI in the drawing pass, onDestroy, and the app
// pause and quit notifications. Only overridden per-frame callbacks cost anything per frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Routine.h"

namespace qel {

class Collider;
class GameObject;
class Transform;
namespace detail {
struct OwnedWork;
// Gives a component's work back to the engine's pool.
struct ReturnWork {
    void operator()(OwnedWork* work) const;
};
}  // namespace detail

using RoutineId = std::uint64_t;

class Component {
public:
    Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // Components come from the engine's arena (ComponentArena.h), so that those made together lie together.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    // Over-aligned kinds, which the arena's 16-byte grain cannot place, come from the heap.
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept { ::operator delete(block, align); }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onGUI() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // A collider began or ceased to overlap a trigger collider of this object (or this object's collider a
    // trigger), checked after every physics step.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }

    // Runs the routine at once up to its first wait. Refused (and logged) when the object is inactive.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Scheduled calls on game time; they survive deactivation and end with the object.
    void invoke(std::string name, double delay, std::function<void()> call);
    void invokeRepeating(std::string name, double delay, double interval, std::function<void()> call);
    void cancelInvoke();
    void cancelInvoke(std::string_view name);
    bool isInvoking(std::string_view name) const;

    enum Callback : std::uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kOnGUI = 8 };

    template <class T>
    static constexpr std::uint8_t callbacksOf() {
        std::uint8_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) mask |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) mask |= kLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) mask |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::onGUI), void (Component::*)()>) mask |= kOnGUI;
        return mask;
    }

private:
    friend class Engine;
    friend class GameObject;
    GameObject* object_ = nullptr;
    std::uint8_t callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable delivered and onDisable not yet
    bool destroyed_ = false;
    // The registry of this component's kind (0: none), of which it is a member while enabledCalled_
    // holds; its place there is kept with its work, so that the component stays the size it was.
    std::uint16_t registry_ = 0;
    // This component's running routines and pending calls, made on first use, so that stopping or
    // cancelling them touches only these. Held out of line: the fields the frame reads stay in one
    // cache line with those of the derived class.
    std::unique_ptr<detail::OwnedWork, detail::ReturnWork> work_;
};

}  // namespace qel
