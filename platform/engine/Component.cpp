/*
 * Passes a component's routine and timed-call requests to the single Engine with itself as owner,
 * so that the engine can stop or cancel just that component's work. Only enabling is decided here,
 * from the component's flags and its object's active state. The object pointer is null during
 * construction, so transform() needs an attached component.
 */
#include "platform/engine/Component.h"

#include "platform/engine/ComponentArena.h"
#include "platform/engine/Engine.h"

namespace qel {

void* Component::operator new(std::size_t size) { return detail::ComponentArena::allocate(size); }
void Component::operator delete(void* block, std::size_t size) noexcept { detail::ComponentArena::release(block, size); }

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    // The flag is kept on an inactive object too; activation reads it later and delivers onEnable
    // then.
    if (!object_->activeInHierarchy()) return;
    if (enabled) {
        Engine::instance().activate(*this);
    } else if (enabledCalled_) {
        // Routines keep running when only the component is disabled.
        Engine::instance().setEnabledCalled(*this, false);
        // Already marked as not enabled, so an onDisable that enables the component again gets a
        // new onEnable.
        onDisable();
    }
}

bool Component::isActiveAndEnabled() const { return !destroyed_ && enabled_ && object_->activeInHierarchy(); }

RoutineId Component::startRoutine(Routine routine) { return Engine::instance().startRoutine(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { Engine::instance().stopRoutine(*this, id); }
void Component::stopAllRoutines() { Engine::instance().stopAllRoutines(*this); }

void Component::invoke(std::string name, double delay, std::function<void()> call) {
    Engine::instance().schedule(*this, std::move(name), delay, -1, std::move(call));
}

void Component::invokeRepeating(std::string name, double delay, double interval, std::function<void()> call) {
    // A negative interval means a single call, as invoke's -1 does, so -0.5 becomes 0: once per
    // frame.
    Engine::instance().schedule(*this, std::move(name), delay, interval < 0 ? 0 : interval, std::move(call));
}

void Component::cancelInvoke() { Engine::instance().cancelScheduled(*this, "", true); }
void Component::cancelInvoke(std::string_view name) { Engine::instance().cancelScheduled(*this, name, false); }
bool Component::isInvoking(std::string_view name) const { return Engine::instance().isScheduled(*this, name); }

}  // namespace qel
