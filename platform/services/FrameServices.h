#pragma once
// Hooks the platform services into the engine's frame: the HTTP completions, the Facebook SDK's init
// completion, the dialog answers, the sandbox ad networks' events and the button presses queued
// between frames are delivered at the start of every frame on the main thread, in that order.

namespace qel {

// Idempotent: the hooks are added once per process and stay across app runs.
void installFrameServices();

}  // namespace qel
