#pragma once
// The final-shot camera: shown in slow motion on the last kill, it brings the game back to full speed
// after `duration` seconds of real time, so that the success dialog follows its 1 s of game time.

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class FinalShotCamera : public qel::Component {
public:
    float duration = 1.5f;
    // It takes over the view from this camera's pose (the player's), so the last target is seen breaking.
    qel::Transform* startFrom = nullptr;
    void onEnable() override;

private:
    qel::Routine shot();
};
