#pragma once
// This repository's game as the hosts run it: its name, its build list, the asset folder and built-in
// launch this build generated.

#include "qel/host/Host.h"

namespace app {

qel::host::Game targetShooter();

// For the tools and tests that run its sessions without qel::host::run: the default variant's identity
// installed and the game registered with the hosts.
void useTargetShooter();

}  // namespace app
