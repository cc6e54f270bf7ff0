// Modal panels: drawn over the rest of their screen in the order they were opened, taking every
// press while open, and Escape pressing the topmost one's back button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/services/FramePumps.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Ui.h"
#include "tests/support/EngineHarness.h"

namespace {

using qel::GameObject;

struct Screen {
    GameObject* canvas;
    std::vector<std::string> pressed;

    GameObject& panel(const std::string& name) {
        GameObject& p = qel::engine().create(name, &canvas->transform());
        p.addComponent<qel::RectLayout>().stretch();
        p.addComponent<qel::Image>();
        p.addComponent<qel::Modal>();
        p.setActive(false);
        return p;
    }
    qel::Button& button(const std::string& name, GameObject& parent, qel::Rect r) {
        GameObject& o = qel::engine().create(name, &parent.transform());
        o.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, r);
        o.addComponent<qel::Image>();
        auto& b = o.addComponent<qel::Button>();
        b.onClick.add([this, name] { pressed.push_back(name); });
        return b;
    }
};

std::vector<std::string> names(const std::vector<GameObject*>& order) {
    std::vector<std::string> out;
    for (GameObject* o : order) out.push_back(o->name());
    return out;
}

}  // namespace

TEST(Modal, OpenPanelsLieOverTheirScreenInTheOrderOpenedAndTakeEveryPress) {
    qeltest::EngineHarness h;
    qel::installFramePumps();
    Screen s{&h.engine().create("Canvas"), {}};
    s.canvas->addComponent<qel::RectLayout>().stretch();
    GameObject& first = s.panel("First");
    s.button("Close1", first, {100, 100, 100, 100});
    GameObject& second = s.panel("Second");
    qel::Button& close2 = s.button("Close2", second, {300, 100, 100, 100});
    // Created after both panels, as the menu's prompts and props are.
    s.button("Behind", *s.canvas, {100, 100, 100, 100});
    h.frame();

    EXPECT_EQ(names(qel::Ui::drawOrder()), (std::vector<std::string>{"Canvas", "Behind"}));
    second.setActive(true);
    first.setActive(true);  // opened last: on top
    EXPECT_EQ(names(qel::Ui::drawOrder()), (std::vector<std::string>{"Canvas", "Behind", "Second", "Close2", "First", "Close1"}));
    EXPECT_EQ(qel::Ui::topModal(), &first);

    // A press on the widget beneath reaches the topmost panel's button there; elsewhere the panel's
    // backdrop takes it, whatever lies beneath.
    qel::Ui::clickAt({150, 150});
    qel::Ui::clickAt({350, 150});
    h.frame();
    EXPECT_EQ(s.pressed, (std::vector<std::string>{"Close1"}));

    // Escape: the topmost panel's back button; a topmost panel without one keeps the key.
    qel::Input::setKey(qel::KeyCode::Escape, true);
    h.frame();
    qel::Input::setKey(qel::KeyCode::Escape, false);
    h.frame();
    EXPECT_EQ(s.pressed.size(), 1u);
    first.setActive(false);
    second.getComponent<qel::Modal>()->back = &close2;
    qel::Input::setKey(qel::KeyCode::Escape, true);
    h.frame();
    EXPECT_EQ(s.pressed, (std::vector<std::string>{"Close1", "Close2"}));
    close2.interactable = false;
    EXPECT_FALSE(qel::Ui::backKey());

    second.setActive(false);
    EXPECT_EQ(qel::Ui::topModal(), nullptr);
    qel::Ui::clickAt({150, 150});
    h.frame();
    EXPECT_EQ(s.pressed.back(), "Behind");
}
