/*
 * Forwards each call to the Engine singleton and keeps no time state of its own, so values read
 * here agree with what the engine itself uses, and setting the time scale or target frame rate
 * changes the engine directly.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace qel::Time {

double time() { return Engine::instance().time(); }
float deltaTime() { return Engine::instance().deltaTime(); }
float unscaledDeltaTime() { return Engine::instance().unscaledDeltaTime(); }
double realtimeSinceStartup() { return Engine::instance().realTime(); }
std::int64_t frameCount() { return Engine::instance().frameCount(); }
float timeScale() { return Engine::instance().timeScale(); }
void setTimeScale(float scale) { Engine::instance().setTimeScale(scale); }
int targetFrameRate() { return Engine::instance().targetFrameRate(); }
void setTargetFrameRate(int fps) { Engine::instance().setTargetFrameRate(fps); }

}  // namespace qel::Time
