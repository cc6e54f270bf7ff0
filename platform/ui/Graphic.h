#pragma once
// What the drawn widgets (Text, Image, RawImage) share: a colour, and whether the widget catches clicks.
// A click lands on the topmost graphic under it; it presses the Button (or other Selectable) on that
// graphic's object or nearest ancestor, and nothing when there is none, so a panel hides what lies
// beneath. Set raycastTarget = false for decoration that must let clicks through.
//
//   img.color = qel::Color::red();
//   label.raycastTarget = false;

#include "platform/engine/Component.h"
#include "platform/ui/Color.h"

namespace qel {

class Graphic : public Component {
public:
    Graphic() = default;
    explicit Graphic(Color c) : color(c) {}

    Color color = Color::white();
    bool raycastTarget = true;
};

}  // namespace qel
