#pragma once
// Scene data of the in-house full-screen image scene (build index 3): a backdrop over the screen below,
// the ad's panel with its image widget and image button, and a close button beside the panel, so that
// the scene can be closed also when the panel is taken away.

namespace scenes {

void buildFullInsterScene();

}  // namespace scenes
