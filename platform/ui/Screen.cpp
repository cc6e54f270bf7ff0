/*
 * Holds the shared screen size, never-sleep switch and orientation, and registers a reset for
 * them.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/engine/StaticReset.h"

namespace qel {

int Screen::width_ = Screen::kDefaultWidth;
int Screen::height_ = Screen::kDefaultHeight;
bool Screen::neverSleep_ = false;
ScreenOrientation Screen::orientation = ScreenOrientation::LandscapeLeft;

void Screen::setSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// Keep these values equal to the initialisers above, so a reset matches a fresh start.
void Screen::resetStatics() {
    width_ = kDefaultWidth;
    height_ = kDefaultHeight;
    neverSleep_ = false;
    orientation = ScreenOrientation::LandscapeLeft;
}

QEL_REGISTER_STATIC_RESET(Screen::resetStatics);

}  // namespace qel
