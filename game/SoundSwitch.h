#pragma once
// The sound button: turns every sound of the game on or off, shows which (icon and label), and keeps the
// choice in the stored setting "Sound" (1 on, the default; 0 off), which the mixer follows from the
// start of every run.

#include <optional>

#include "platform/engine/Component.h"
#include "platform/image/Sprite.h"

namespace qel {
class Image;
class Text;
}  // namespace qel

class SoundSwitch : public qel::Component {
public:
    static constexpr const char* kKey = "Sound";
    qel::Image* icon = nullptr;
    qel::Text* label = nullptr;
    std::optional<qel::Sprite> onIcon, offIcon;

    static bool on();
    // The mixer muted or not as stored.
    static void apply();

    void start() override;
    void Toggle();

private:
    void show();
};
