#pragma once
// Rolls the camera it sits on with the mouse wheel, up to 45 degrees either way.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class CamLook : public qel::Component {
public:
    float rotationZ = 0;
    float sensitivityZ = 5;

    void start() override;
    // After the rig has turned the camera this frame, so the roll is not lost.
    void lateUpdate() override;

private:
    // The last turn found and the one made of it with the roll: the rig sets the same one frame after frame.
    qel::Quat found_, made_;
    float madeRoll_ = 0;
    bool memo_ = false;
};
