#pragma once
// Scene-wide render state: the sky material, and the stretch of real time the view shows a moment in
// slow motion (the last kill: cinema bars, the view closing in). Shared ownership of the sky, because
// the scene that set it may be unloaded while the value is still read.

#include <memory>

#include "platform/engine/Material.h"

namespace qel {

class RenderSettings {
public:
    static std::shared_ptr<const Material> skybox;

    // The view shows slow motion for `seconds` of real time from now.
    static void showSlowMotion(double seconds);
    // Real time since the slow motion shown began, while it lasts; negative when none is shown.
    static double slowMotionElapsed();

    static void resetStatics();

private:
    static double slowFrom_, slowUntil_;
};

}  // namespace qel
