/*
 * Builds one composite widget: a button whose own object carries the SoundSwitch, with an icon and
 * a state label as children that the switch is handed to update.
 */
#include "scenes/SoundButton.h"

#include <algorithm>

#include "game/SoundSwitch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SceneWidgets.h"
#include "platform/ui/Text.h"
#include "scenes/Icons.h"

namespace scenes {

qel::Button& soundButton(const std::string& name, qel::GameObject& parent, qel::Anchor anchor, qel::Rect rect) {
    using W = qel::SceneWidgets;
    qel::Button& b = W::button(name, parent, anchor, rect, "", nullptr);
    qel::GameObject& o = b.gameObject();
    auto& sw = o.addComponent<SoundSwitch>();
    // The icon is a square limited by height or width: a 200 by 60 button gives min(40, 90) = 40,
    // which leaves the label 200 - 40 - 20 = 140 wide.
    const float side = std::min(rect.height - 20, rect.width * 0.45f);
    qel::GameObject& icon = W::box(name + "Icon", o, qel::Anchor::Left, {10, (rect.height - side) / 2, side, side}, qel::Color::white());
    icon.getComponent<qel::Image>()->raycastTarget = false;
    sw.icon = icon.getComponent<qel::Image>();
    sw.onIcon = Icons::sprite(Icons::Kind::SoundOn);
    sw.offIcon = Icons::sprite(Icons::Kind::SoundOff);
    qel::Text& label = W::text(name + "State", o, qel::Anchor::Right, {side + 14, 0, rect.width - side - 20, rect.height}, "", 24);
    label.raycastTarget = false;
    sw.label = &label;
    // The captured reference holds because the switch lives on the button's own object.
    b.onClick.add([&sw] { sw.Toggle(); });
    return b;
}

}  // namespace scenes
