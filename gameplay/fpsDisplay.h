#pragma once
// Frame time and frame rate in the screen's top-left corner, for testing on a device.

#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Gui.h"

class fpsDisplay : public qel::Component {
public:
    float deltaTime = 0;

    void update() override;
    void onGUI() override;
    // "16.7 ms (60 fps)"
    static std::string format(float deltaTime);

    // The values that print as v does with `decimals` (0 or 1) places in fixed notation, a little
    // narrower than that; empty near a rounding tie, for negative, huge or non-finite values.
    struct Band {
        double low = 1, high = 0;
        bool holds(double v) const { return v > low && v < high; }
    };
    static Band samePrint(double v, int decimals);

private:
    // The text of the last value drawn: a steady frame time settles on one value, kept for every frame;
    // while it settles, its text is made again only when the frame time or the rate leaves the band of
    // values that print the same.
    std::string text_;
    float textFor_ = -1;
    Band msBand_, rateBand_;
    int laidW_ = -1, laidH_ = -1;
    qel::Rect box_;
    qel::GuiStyle style_;
};
