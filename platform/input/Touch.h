#pragma once
// One finger on the screen in the current frame: its id, phase, position and movement since the last
// frame, in screen pixels with the origin at the bottom-left corner and y growing upwards (the touch
// platform's convention; immediate-mode drawing uses y down, so y' = Screen::height() - y).
//
//   for (const qel::Touch& t : qel::Input::touches())
//       if (t.phase == qel::TouchPhase::Began) aimFrom(t.position);

#include "platform/engine/Math.h"

namespace qel {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    Vec2 position;
    Vec2 deltaPosition;
    int tapCount = 1;
};

}  // namespace qel
