#pragma once
// Registry through which classes with static state return to their initial values, so that a new app
// run in the same process (tests, the simulator) starts clean.
//
//   struct Foo { static int count; static void resetStatics() { count = 0; } };
//   QEL_REGISTER_STATIC_RESET(Foo::resetStatics);   // in Foo.cpp

#include <functional>

namespace qel::StaticReset {

// Adds a reset function; returns true so it can initialise a namespace-scope constant.
bool add(std::function<void()> reset);
// Runs every registered reset, in registration order.
void resetAll();

}  // namespace qel::StaticReset

#define QEL_CONCAT_INNER(a, b) a##b
#define QEL_CONCAT(a, b) QEL_CONCAT_INNER(a, b)
#define QEL_REGISTER_STATIC_RESET(fn) \
    [[maybe_unused]] static const bool QEL_CONCAT(qel_static_reset_, __LINE__) = ::qel::StaticReset::add(fn)
