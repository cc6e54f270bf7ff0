#pragma once
// A toggle widget: a press flips isOn and raises onValueChanged with the new state. Drawn as its Image
// with a check mark of checkColor while on.
//
//   auto& t = o.addComponent<qel::Toggle>(true);
//   t.onValueChanged.add([](bool on) { ... });
//   t.setIsOn(false);                                   // raises only on a change

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace qel {

class Toggle : public Selectable {
public:
    Toggle() = default;
    explicit Toggle(bool on) : isOn_(on) {}

    Color checkColor = Color::black();
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }

protected:
    void onPress(Vec2 at) override;

private:
    bool isOn_ = false;
};

}  // namespace qel
