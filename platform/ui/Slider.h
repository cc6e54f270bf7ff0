#pragma once
// A slider widget: a value between minValue and maxValue (whole numbers if asked); onValueChanged is
// raised with the new value whenever setValue changes it. A press sets the value from where it landed
// along the slider. Drawn as its Image (the track), a fill of fillColor up to the value, and a handle.
//
//   auto& s = o.addComponent<qel::Slider>(0.0f, 10.0f, 2.0f);   // min, max, value
//   s.onValueChanged.add([this](float v) { zoomTo(v); }, this);
//   s.setValue(5);                                               // clamps; raises once if changed
//   s.setValueWithoutNotify(0);

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace qel {

class Slider : public Selectable {
public:
    Slider() = default;
    Slider(float min, float max, float value) : minValue(min), maxValue(max) { setValueWithoutNotify(value); }

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Color fillColor{0.3f, 0.7f, 1.0f, 1.0f};
    Color handleColor = Color::white();
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to [min, max] (either order of the bounds), rounded when wholeNumbers; NaN is refused.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0..1 along the slider (0 when min == max).
    float normalizedValue() const;
    void setNormalizedValue(float t);

protected:
    void onPress(Vec2 at) override;

private:
    float clampValue(float v) const;
    float value_ = 0;
};

}  // namespace qel
