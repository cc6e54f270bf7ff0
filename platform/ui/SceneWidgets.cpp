/*
 * Builds the objects of a UI screen in code: each helper creates a named object in the engine,
 * gives it a RectLayout, then adds what it draws or reacts with. Except for the canvas, every
 * object hangs under the parent passed in, so a screen is built from the canvas down. Creation
 * order matters, since later siblings are drawn over earlier ones and get clicks first.
 */
#include "platform/ui/SceneWidgets.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Text.h"

namespace qel {

qel::GameObject& SceneWidgets::canvas(const std::string& name) {
    qel::GameObject& o = qel::engine().create(name);
    o.addComponent<qel::RectLayout>().stretch();
    return o;
}

qel::GameObject& SceneWidgets::panel(const std::string& name, qel::GameObject& parent, bool active, qel::Color tint) {
    qel::GameObject& o = qel::engine().create(name, &parent.transform());
    o.addComponent<qel::RectLayout>().stretch().bleed = true;
    o.addComponent<qel::Image>(tint);
    o.setActive(active);
    return o;
}

qel::GameObject& SceneWidgets::modalPanel(const std::string& name, qel::GameObject& parent, bool active, qel::Color tint,
                                          qel::Button* back) {
    // Created inactive whatever `active` says, so that a panel meant to start open is activated
    // only once its Modal and back button are in place.
    qel::GameObject& o = panel(name, parent, false, tint);
    o.addComponent<qel::Modal>().back = back;
    o.setActive(active);
    return o;
}

// For a back button that sits inside the panel and so can't exist before it. An object without a
// Modal is left unchanged.
void SceneWidgets::setBack(qel::GameObject& modalPanel, qel::Button& back) {
    if (auto* m = modalPanel.getComponent<qel::Modal>()) m->back = &back;
}

qel::GameObject& SceneWidgets::group(const std::string& name, qel::GameObject& parent, bool active) {
    qel::GameObject& o = qel::engine().create(name, &parent.transform());
    o.addComponent<qel::RectLayout>().stretch();
    // With no Graphic or Selectable on the object, Ui::hitTest passes over it.
    o.setActive(active);
    return o;
}

qel::GameObject& SceneWidgets::box(const std::string& name, qel::GameObject& parent, qel::Anchor anchor, qel::Rect rect,
                                   qel::Color tint) {
    qel::GameObject& o = qel::engine().create(name, &parent.transform());
    o.addComponent<qel::RectLayout>().place(anchor, rect);
    o.addComponent<qel::Image>(tint);
    return o;
}

qel::Text& SceneWidgets::text(const std::string& name, qel::GameObject& parent, qel::Anchor anchor, qel::Rect rect,
                              const std::string& content, int fontSize) {
    qel::GameObject& o = qel::engine().create(name, &parent.transform());
    o.addComponent<qel::RectLayout>().place(anchor, rect);
    auto& t = o.addComponent<qel::Text>(content, fontSize);
    // Text itself starts black and upper left.
    t.color = qel::Color::white();
    t.alignment = qel::TextAnchor::MiddleCenter;
    return t;
}

qel::Button& SceneWidgets::button(const std::string& name, qel::GameObject& parent, qel::Anchor anchor, qel::Rect rect,
                                  const std::string& label, std::function<void()> onClick) {
    qel::GameObject& o = box(name, parent, anchor, rect, qel::Color::hex(0x2d6cdfff));
    auto& b = o.addComponent<qel::Button>();
    // A click caught by the label still presses the button, the nearest Selectable above it.
    text(name + " Label", o, qel::Anchor::Stretch, {0, 0, rect.width, rect.height}, label, 26);
    // An empty function is not added, as calling one would throw.
    if (onClick) b.onClick.add(std::move(onClick));
    return b;
}

const qel::AudioClip* SceneWidgets::clickSound() { return qel::AudioClip::named("ButtonClick"); }

}  // namespace qel
