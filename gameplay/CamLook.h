#pragma once
// Rolls the camera it sits on with the mouse wheel, up to 45 degrees either way.

#include "platform/engine/Component.h"

class CamLook : public qel::Component {
public:
    float rotationZ = 0;
    float sensitivityZ = 5;

    void start() override;
    // After the rig has turned the camera this frame, so the roll is not lost.
    void lateUpdate() override;
};
