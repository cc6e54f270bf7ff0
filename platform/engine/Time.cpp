/*
 * Forwards time-scale changes and the target frame rate to the engine; clock reads stay inline in
 * the header.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace qel::Time {

void setTimeScale(float scale) { Engine::instance().setTimeScale(scale); }
int targetFrameRate() { return Engine::instance().targetFrameRate(); }
void setTargetFrameRate(int fps) { Engine::instance().setTargetFrameRate(fps); }

}  // namespace qel::Time
