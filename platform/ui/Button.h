#pragma once
// A button widget: raises onClick when pressed while interactable and active. It is drawn as the Image on
// its object (if any) with the Text of its children on top; a label can also be set directly.
//
//   auto& o = qel::engine().create("PlayBtn", &canvas.transform());
//   o.addComponent<qel::RectLayout>().place(qel::Anchor::Center, {540, 320, 200, 80});
//   o.addComponent<qel::Image>(qel::Color::gray());
//   auto& b = o.addComponent<qel::Button>();
//   b.onClick.add([this] { play(); }, this);            // removeOwner(this) in onDestroy when needed
//   b.interactable = false;                              // taps now do nothing
//   qel::Ui::tap("PlayBtn");                             // how hosts and tests press it

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace qel {

class Button : public Selectable {
public:
    Event<> onClick;

protected:
    void onPress(Vec2 at) override;
};

}  // namespace qel
