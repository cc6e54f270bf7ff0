/*
 * Exercises the immediate-mode Gui, whose draw calls append commands to a list that tests read
 * back through Gui::commands(). A test either draws from a Drawer component, whose callback runs
 * on h.frame(), or calls Gui directly, which records at once. Recording needs a live Gui::Painter,
 * while button clicks work without one. Commands, style, colour and pending clicks are reached
 * through Gui itself rather than an instance, so each test starts with a fresh EngineHarness.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Gui.h"
#include "tests/support/EngineHarness.h"

using qel::Gui;
using qel::GuiCommand;
using qeltest::EngineHarness;

namespace {

// Runs `draw` in its onGUI every frame.
class Drawer : public qel::Component {
public:
    // The callbacks passed in capture test locals by reference, so no frame may run once those
    // locals are gone.
    explicit Drawer(std::function<void()> draw) : draw_(std::move(draw)) {}
    void onGUI() override { draw_(); }

private:
    std::function<void()> draw_;
};

}  // namespace

TEST(Gui, CommandsAreThisFramesOnly) {
    EngineHarness h;
    Gui::Painter painter;
    enum { All, BoxOnly, Nothing } drawing = All;
    auto tex = std::make_shared<qel::Texture>(4, 4);
    // Capturing tex by reference adds no owner, which lets the use_count check below reach 1.
    h.engine().create("hud").addComponent<Drawer>([&] {
        if (drawing == Nothing) return;
        if (drawing == BoxOnly) {
            Gui::box({5, 5, 8, 8}, "b");
            return;
        }
        qel::GuiStyle s;
        s.fontSize = 72;
        Gui::label({0, 0, 1280, 14}, "16.7 ms (60 fps)", s);
        Gui::box({10, 10, 50, 50}, "box");
        Gui::drawTexture({1, 2, 3, 4}, tex);
    });
    h.frame();
    h.frame();
    const auto& c = Gui::commands();
    ASSERT_EQ(c.size(), 3u);  // not six: the second frame started afresh
    EXPECT_EQ(c[0].kind, GuiCommand::Kind::Label);
    EXPECT_EQ(c[0].text, "16.7 ms (60 fps)");
    EXPECT_EQ(c[0].style.fontSize, 72);
    EXPECT_EQ(c[1].kind, GuiCommand::Kind::Box);
    EXPECT_EQ(c[2].texture, tex);

    // Fewer and other calls than the frame before: nothing of the earlier commands shows through.
    drawing = BoxOnly;
    h.frame();
    h.frame();
    ASSERT_EQ(Gui::commands().size(), 1u);
    EXPECT_EQ(Gui::commands()[0].kind, GuiCommand::Kind::Box);
    EXPECT_EQ(Gui::commands()[0].text, "b");
    // The first command was a label at size 72 before; a box given no style must show the default,
    // not that leftover.
    EXPECT_EQ(Gui::commands()[0].style.fontSize, qel::GuiStyle{}.fontSize);
    EXPECT_EQ(Gui::commands()[0].rect.x, 5);
    EXPECT_EQ(tex.use_count(), 1) << "a texture no longer drawn is not held";

    drawing = Nothing;
    h.frame();
    EXPECT_TRUE(Gui::commands().empty());
}

TEST(Gui, ACopiedTextureOutlivesItsSource) {
    EngineHarness h;
    Gui::Painter painter;
    {
        qel::Texture local(2, 1);
        local.setPixel(1, 0, {9, 8, 7, 6});
        // Passed as a plain Texture, not a shared_ptr, so the command needs its own copy: local is
        // destroyed before the pixel is read.
        Gui::drawTexture({0, 0, 2, 1}, local);
    }
    ASSERT_EQ(Gui::commands().size(), 1u);
    EXPECT_EQ(Gui::commands()[0].texture->getPixel(1, 0), (qel::Texture::Pixel{9, 8, 7, 6}));
    Gui::drawTexture({0, 0, 1, 1}, std::shared_ptr<const qel::Texture>{});  // nothing to draw
    EXPECT_EQ(Gui::commands().size(), 1u);
}

// Painted or not (a headless frame records no command), the clicks go to the same buttons.
TEST(Gui, AClickReachesTheFirstButtonUnderItInTheNextFrameOnly) {
    for (const bool painted : {true, false}) {
        SCOPED_TRACE(painted ? "painted" : "not painted");
        EngineHarness h;
        std::optional<Gui::Painter> painter;
        if (painted) painter.emplace();
        std::vector<std::string> pressed;
        h.engine().create("menu").addComponent<Drawer>([&] {
            if (Gui::button({0, 0, 100, 40}, "A")) pressed.push_back("A");
            // Same rectangle as "A", so the click at (10, 10) must be used up by the earlier call.
            if (Gui::button({0, 0, 100, 40}, "A again")) pressed.push_back("A again");
            if (Gui::button({0, 50, 100, 40}, "B")) pressed.push_back("B");
            Gui::label({0, 100, 100, 20}, "label");
            Gui::drawTexture({0, 120, 4, 4}, qel::Texture(4, 4));
        });
        // Queued B first, then A, yet the expected order is A, B: presses follow the order of the
        // button calls, not of the clicks.
        Gui::click({10, 60});
        Gui::click({10, 10});
        h.frame();
        EXPECT_EQ(pressed, (std::vector<std::string>{"A", "B"}));
        h.frame();
        EXPECT_EQ(pressed.size(), 2u);
        Gui::click({500, 500});
        h.frame();
        EXPECT_EQ(pressed.size(), 2u);
        // Three buttons, a label and a texture give one command each, hence 5.
        EXPECT_EQ(Gui::commands().size(), painted ? 5u : 0u);
    }
}

TEST(Gui, StyleAndTintAreCarriedAndResetWithTheRun) {
    EngineHarness h;
    Gui::Painter painter;
    Gui::style().fontSize = 30;
    Gui::color = qel::Color::red();
    // With no style argument, the label takes the shared style and colour set above.
    Gui::label({0, 0, 1, 1}, "x");
    EXPECT_EQ(Gui::commands()[0].style.fontSize, 30);
    EXPECT_EQ(Gui::commands()[0].tint, qel::Color::red());
    h.engine().newRun();
    EXPECT_EQ(Gui::style().fontSize, 14);
    EXPECT_EQ(Gui::color, qel::Color::white());
    EXPECT_TRUE(Gui::commands().empty());
}
