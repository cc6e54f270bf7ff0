#pragma once
// Frame time and frame rate in the screen's top-left corner, for testing on a device.

#include <string>

#include "platform/engine/Component.h"

class fpsDisplay : public qel::Component {
public:
    float deltaTime = 0;

    void update() override;
    void onGUI() override;
    // "16.7 ms (60 fps)"
    static std::string format(float deltaTime);

private:
    // The text of the last value drawn: a steady frame time settles on one value, kept for every frame.
    std::string text_;
    float textFor_ = -1;
};
