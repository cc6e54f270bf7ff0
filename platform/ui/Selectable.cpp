/*
 * Lets a press through to onPress() only while the widget is pressable, and has Ui forget the
 * widget on destruction.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Ui.h"

namespace qel {

bool Selectable::isPressable() const {
    return interactable && !isDestroyed() && enabled() && gameObject().activeInHierarchy() && !gameObject().isDestroyed();
}

bool Selectable::press(Vec2 at) {
    if (!isPressable()) return false;
    onPress(at);
    return true;
}

Selectable::~Selectable() { Ui::forget(this); }

}  // namespace qel
