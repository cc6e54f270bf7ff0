#pragma once
// Hooks the platform services' pumps into the engine's frame: the HTTP completions, the Facebook SDK's
// init completion, the dialog answers, the sandbox ad networks' events and the button presses queued
// between frames are delivered at the start of every frame on the main thread, in that order (each
// service's `kPumpSlot`); then Escape reaches the topmost open panel. A pump with nothing queued sleeps
// until its service queues work (the back key's until the host feeds input), so an idle frame asks
// none. The layout learns where the banners on screen are when it is first read in a frame. A service
// used before a host called this adds its own pump in its slot.

namespace qel {

// Idempotent: the pumps are added once per process and stay across app runs.
void installFramePumps();

}  // namespace qel
