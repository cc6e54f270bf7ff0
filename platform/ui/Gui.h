#pragma once
// Immediate-mode drawing for onGUI: labels, boxes, textures and buttons on screen rectangles (screen
// pixels, y down). While a painter is attached, every call adds a command to this frame's buffer, which
// the desktop window paints over the widgets and which tests read after the frame; the buffer starts
// empty each frame. A frame no painter looks at (a headless run's) records nothing.
//
//   void onGUI() override {
//       qel::GuiStyle s;  s.fontSize = 2 * qel::Screen::height() / 20;  s.textColor = qel::Color::white();
//       qel::Gui::label({0, 0, float(qel::Screen::width()), 20}, "16.7 ms (60 fps)", s);
//       qel::Gui::drawTexture({10, 10, 64, 64}, iconTexture);          // shared_ptr: no copy
//       if (qel::Gui::button({10, 100, 120, 40}, "Close")) close();
//   }
//   qel::Gui::Painter attached;       // host: the frames are painted, so their commands are recorded
//   qel::Gui::click({50, 120});       // host: a click for the next frame's buttons
//   for (const qel::GuiCommand& c : qel::Gui::commands()) ...          // renderer and tests
//
// A button returns true in the frame after the host's click when the click lies inside its rectangle;
// the first such button of the frame takes the click, recorded or not.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/image/Texture.h"
#include "platform/ui/Color.h"
#include "platform/ui/TextAnchor.h"

namespace qel {

struct GuiStyle {
    int fontSize = 14;
    Color textColor = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Boxes and buttons fill their rectangle with this.
    Color background{0.1f, 0.1f, 0.1f, 0.7f};
};

struct GuiCommand {
    enum class Kind { Label, Box, Texture, Button };
    Kind kind;
    Rect rect;
    std::string text;
    GuiStyle style;
    std::shared_ptr<const Texture> texture;  // Kind::Texture only
    Color tint = Color::white();
};

class Gui {
public:
    // The style of calls that give none; Gui::color tints textures and text as well.
    static GuiStyle& style();
    static Color color;

    static void label(Rect r, std::string_view text);
    static void label(Rect r, std::string_view text, const GuiStyle& s);
    static void box(Rect r, std::string_view text);
    static void box(Rect r, std::string_view text, const GuiStyle& s);
    static void drawTexture(Rect r, const std::shared_ptr<const Texture>& texture);
    // Copies the texture, so the buffer never points at a texture that dies before the window draws.
    static void drawTexture(Rect r, const Texture& texture);
    static bool button(Rect r, std::string_view text);
    static bool button(Rect r, std::string_view text, const GuiStyle& s);

    // Host side: a click (screen pixels, y down) for the next frame's buttons.
    static void click(Vec2 screenPoint);
    // This frame's commands in call order (empty once a frame has passed without drawing).
    static const std::vector<GuiCommand>& commands();
    // Host side: what looks at the frames. A painter (the window's, an offscreen one, a test reading
    // commands()) holds a Painter while it may paint; in frames with none, no command is recorded, as
    // no one would read it. Painters are counted and kept across app runs.
    class Painter {
    public:
        Painter() { ++painters_; }
        ~Painter() { --painters_; }
        Painter(const Painter&) = delete;
        Painter& operator=(const Painter&) = delete;
    };
    static bool recording() { return painters_ > 0; }
    // Whether the next frames' testing aids are shown (off until a host says so); a hidden readout need
    // not make its text or its command.
    static void showTestingAids(bool on) { testingAidsShown_ = on; }
    static bool testingAidsShown() { return testingAidsShown_; }

    static void resetStatics();

private:
    static inline int painters_ = 0;
    static inline bool testingAidsShown_ = false;
};

}  // namespace qel
