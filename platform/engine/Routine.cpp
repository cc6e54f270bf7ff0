/*
 * Ties coroutine frames to the engine: a Routine destroys the frame it still holds, and awaiting
 * one starts the child under the parent's owner, then parks the parent on the child's finished
 * flag.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Engine.h"

namespace qel {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (h_) h_.destroy();
        h_ = other.h_;
        other.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::await_suspend(Handle parent) {
    Component* owner = parent.promise().owner;
    // Shared, so the flag can still be read after the child is handed over, even if it runs to its
    // end at once.
    auto finished = h_.promise().finished;
    if (!owner) {
        // Not run by the engine: nothing can drive the child, so it ends here.
        h_.destroy();
        h_ = {};
        return false;
    }
    Engine::instance().startRoutine(*owner, std::move(*this));
    if (*finished) return false;
    parent.promise().childFinished = std::move(finished);
    detail::suspendOn(parent, WaitKind::Child, 0);
    return true;
}

namespace detail {

void suspendOn(Routine::Handle h, WaitKind kind, double until) {
    auto& p = h.promise();
    p.wait = kind;
    p.until = until;
    Engine::instance().noteWait(kind, until);
}

double gameTime() { return Engine::instance().time(); }
double realTime() { return Engine::instance().realTime(); }

}  // namespace detail
}  // namespace qel
