#pragma once
// Frame and real time, game time, the frame count and the global time scale (0 freezes game time).

#include <cstdint>

namespace qel::Time {

// Game time of the current frame, scaled by the time scale.
double time();
// Scaled duration of the current frame.
float deltaTime();
// Unscaled duration of the current frame.
float unscaledDeltaTime();
// Real time since the app run started.
double realtimeSinceStartup();
std::int64_t frameCount();
float timeScale();
// Records a "timescale" event when the value changes.
void setTimeScale(float scale);
// Game time between two physics steps.
constexpr float fixedDeltaTime() { return 0.02f; }
int targetFrameRate();
void setTargetFrameRate(int fps);

}  // namespace qel::Time
