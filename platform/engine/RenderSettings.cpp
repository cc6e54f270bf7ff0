/*
 * Holds the sky and one slow-motion window on the engine's real-time clock, replaced by each new
 * showing.
 */
#include "platform/engine/RenderSettings.h"

#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"

namespace qel {

std::shared_ptr<const Material> RenderSettings::skybox;
double RenderSettings::slowFrom_ = 0, RenderSettings::slowUntil_ = -1;

void RenderSettings::showSlowMotion(double seconds) {
    slowFrom_ = Engine::instance().realTime();
    slowUntil_ = slowFrom_ + seconds;
}

double RenderSettings::slowMotionElapsed() {
    const double now = Engine::instance().realTime();
    return now >= slowFrom_ && now <= slowUntil_ ? now - slowFrom_ : -1;
}

void RenderSettings::resetStatics() {
    skybox.reset();
    slowFrom_ = 0;
    // With the end before the start no time passes both tests, so the elapsed time reads -1 even
    // at real time 0.
    slowUntil_ = -1;
}
QEL_REGISTER_STATIC_RESET(RenderSettings::resetStatics);

}  // namespace qel
