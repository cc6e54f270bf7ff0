#pragma once
// Waiting routines: C++20 coroutines run by a component across frames on the main thread.
//
//   qel::Routine Splash::countdown() {
//       co_await qel::WaitForSeconds{25};          // game time: frozen while the time scale is 0
//       co_await qel::WaitForSecondsRealtime{1};   // real time
//       co_await qel::WaitUntil{[&] { return request->isDone(); }};
//       co_await child();                          // runs another routine to its end
//   }
//   startRoutine(countdown());
//
// A routine ends, and its frame is destroyed, when its owner's object is deactivated or destroyed, or
// when the owner stops its routines. A routine suspended in frame F resumes in frame F+1 at the earliest
// (end-of-frame waits excepted), after the per-frame updates.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace qel {

class Component;

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        std::int64_t suspendedAt = 0;  // frame of the last suspension
        std::function<bool()> predicate;
        std::shared_ptr<bool> finished = std::make_shared<bool>(false);
        std::shared_ptr<bool> childFinished;
        std::exception_ptr error;
        Component* owner = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            *finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : h_(other.h_) { other.h_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine frame over to the engine.
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a routine starts it under the awaiting routine's owner and waits for its end.
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

namespace detail {
void suspendOn(Routine::Handle h, WaitKind kind, double until);
double gameTime();
double realTime();
}  // namespace detail

struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendOn(h, WaitKind::GameTime, detail::gameTime() + seconds); }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendOn(h, WaitKind::RealTime, detail::realTime() + seconds); }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendOn(h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendOn(h, WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

// GCC 12 runs the destructor of a temporary inside a co_await expression twice (or not at all). The
// awaitables here therefore hold no std::function of their own, and a predicate written inline in the
// co_await must capture only `this`, pointers, references and plain values, never a shared_ptr or a
// string. To wait on something that needs owning captures, name the awaitable first:
//   qel::WaitUntil done{[request] { return request->isDone(); }};  co_await done;
template <class Predicate>
struct WaitUntil {
    Predicate predicate;
    bool await_ready() { return predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().predicate = predicate;
        detail::suspendOn(h, WaitKind::Until, 0);
    }
    void await_resume() const noexcept {}
};
template <class Predicate>
WaitUntil(Predicate) -> WaitUntil<Predicate>;

template <class Predicate>
struct WaitWhile {
    Predicate predicate;
    bool await_ready() { return !predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().predicate = [p = predicate]() mutable { return !p(); };
        detail::suspendOn(h, WaitKind::Until, 0);
    }
    void await_resume() const noexcept {}
};
template <class Predicate>
WaitWhile(Predicate) -> WaitWhile<Predicate>;

// Waits until a request (anything with isDone()) has completed. The caller keeps the request alive
// while it waits (a local of the routine does).
template <class Request>
auto WaitForRequest(const std::shared_ptr<Request>& request) {
    const Request* r = request.get();
    return WaitUntil{[r] { return r->isDone(); }};
}

}  // namespace qel
