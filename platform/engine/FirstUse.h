#pragma once
// A static object made on its first use, for state read many times a frame: each use is a load and a
// test, while the making (and its register saves) stays out of line.
//
//   State& state() { return qel::onFirstUse<State>(); }   // State: a type of this file's own

#include <atomic>

namespace qel {

namespace detail {
template <class T>
[[gnu::noinline, gnu::cold]] T* makeOnFirstUse() {
    static T value;
    return &value;
}
}  // namespace detail

template <class T>
inline T& onFirstUse() {
    static std::atomic<T*> made{nullptr};
    T* p = made.load(std::memory_order_acquire);
    if (!p) [[unlikely]] {
        p = detail::makeOnFirstUse<T>();
        made.store(p, std::memory_order_release);
    }
    return *p;
}

}  // namespace qel
