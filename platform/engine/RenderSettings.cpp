/*
 * Defines the shared sky material and registers its release, so a static reset leaves it null.
 */
#include "platform/engine/RenderSettings.h"

#include "platform/engine/StaticReset.h"

namespace qel {

std::shared_ptr<const Material> RenderSettings::skybox;

void RenderSettings::resetStatics() { skybox.reset(); }
QEL_REGISTER_STATIC_RESET(RenderSettings::resetStatics);

}  // namespace qel
