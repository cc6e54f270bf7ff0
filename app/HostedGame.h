#pragma once
// The game the hosts run, registered once per process (qel::host::run, or a tool or test that runs
// sessions of a game): every app run takes its build list, asset folder and built-in launch from here,
// and the hosts' messages their program name.

#include <string>

#include "qel/host/Host.h"

namespace app {

class HostedGame {
public:
    static void set(qel::host::Game game);
    // Before any set: a game of no scenes named "qel-game".
    static const qel::host::Game& get();
    // "<program>: ", the start of every message a host writes to stderr.
    static std::string prefix() { return get().program + ": "; }
};

}  // namespace app
