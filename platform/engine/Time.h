#pragma once
// Frame and real time, game time, the frame count and the global time scale (0 freezes game time).

#include <cstdint>

namespace qel::detail {
// The frame's clock: advanced by the engine, read inline, as components read it many times a frame.
struct FrameClock {
    double time = 0, realTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    std::int64_t frameCount = 0;
};
inline FrameClock frameClock;
}  // namespace qel::detail

namespace qel::Time {

// Game time of the current frame, scaled by the time scale.
inline double time() { return detail::frameClock.time; }
// Scaled duration of the current frame.
inline float deltaTime() { return detail::frameClock.deltaTime; }
// Unscaled duration of the current frame.
inline float unscaledDeltaTime() { return detail::frameClock.unscaledDeltaTime; }
// Real time since the app run started.
inline double realtimeSinceStartup() { return detail::frameClock.realTime; }
inline std::int64_t frameCount() { return detail::frameClock.frameCount; }
inline float timeScale() { return detail::frameClock.timeScale; }
// Records a "timescale" event when the value changes.
void setTimeScale(float scale);
// Game time between two physics steps.
constexpr float fixedDeltaTime() { return 0.02f; }
int targetFrameRate();
void setTargetFrameRate(int fps);

}  // namespace qel::Time
