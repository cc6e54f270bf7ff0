/*
 * Flips a stored flag on a press and tells listeners afterwards.
 */
#include "platform/ui/Toggle.h"

namespace qel {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.invoke(isOn_);
}

void Toggle::onPress(Vec2) { setIsOn(!isOn_); }

}  // namespace qel
