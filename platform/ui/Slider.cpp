/*
 * Keeps a slider's value; presses and normalized values go through setValue(), so they clamp,
 * round and notify alike.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace qel {

float Slider::clampValue(float v) const {
    // std::clamp needs ordered bounds, so reversed ones are sorted first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    if (std::isnan(v)) return;
    const float next = clampValue(v);
    if (next == value_) return;
    // Stored before the event, so listeners calling value() see the new one.
    value_ = next;
    onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    if (!std::isnan(v)) value_ = clampValue(v);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Reversed bounds work too: min 10, max 0, value 8 gives 0.2.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    if (std::isnan(t)) return;
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::onPress(Vec2 at) { setNormalizedValue(at.x); }

}  // namespace qel
