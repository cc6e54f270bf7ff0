#pragma once
// Balloon Pop: a second game on the QEL ad SDK, built only against its installed package. Its menu is
// build index 4 (the scene contract's main menu), its round 5; the SDK's scenes come first.

#include "qel/host/Host.h"

namespace balloons {

inline constexpr int kMenuScene = 4;
inline constexpr int kRoundScene = 5;

// Who the game is, for the SDK: its prefix, package name and pass phrase (settings of its build).
void setIdentity();
// The game as the hosts run it: its build list, its built assets and its built-in launch.
qel::host::Game game();

}  // namespace balloons
