#pragma once
// What buttons, sliders and toggles share: the `interactable` switch and the press that Ui::tap and
// Ui::clickAt deliver. A press reaches a widget only while it is interactable, enabled and its object
// active in the hierarchy.
//
//   if (sel.isPressable()) ...          // what the hit test and the renderer's dimming look at

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Color.h"

namespace qel {

class Selectable : public Component {
public:
    bool interactable = true;
    // The renderer multiplies the widget's graphics by this while not interactable.
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    // Held (not interactable) by something that frees it at a known moment (a native ad's block of the
    // screen's buttons): from and until, in seconds of real time; the window shows the seconds left.
    // heldUntil below 0: not held.
    double heldFrom = 0, heldUntil = -1;
    void hold(double from, double until) {
        heldFrom = from;
        heldUntil = until;
    }
    // A release due earlier than the hold's: the hold ends then.
    void shortenHold(double until) {
        if (heldUntil >= 0 && until < heldUntil) heldUntil = until;
    }
    void endHold() { heldUntil = -1; }

    bool isPressable() const;

    // `at` is the press point as a fraction of the widget's rectangle ((0.5, 0.5) for a tap by name).
    // Returns false, changing nothing, when the widget is not pressable.
    bool press(Vec2 at = {0.5f, 0.5f});

    ~Selectable() override;

protected:
    virtual void onPress(Vec2 at) = 0;
};

}  // namespace qel
