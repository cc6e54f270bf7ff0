#pragma once
// Hooks the platform services into the engine's frame: the HTTP completions, the Facebook SDK's init
// completion and the dialog answers are delivered at the start of every frame on the main thread.

namespace qel {

// Idempotent: the hooks are added once per process and stay across app runs.
void installFrameServices();

}  // namespace qel
