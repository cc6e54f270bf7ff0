#pragma once
// Building blocks for laying out screens as the editor would: panels, images, texts and buttons, each
// with its rectangle in the 1280 x 720 reference layout.

#include <functional>
#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/RectLayout.h"

namespace qel {

class Button;
class Text;

class SceneWidgets {
public:
    // A full-screen root canvas.
    static qel::GameObject& canvas(const std::string& name);
    // A panel filling its parent (inactive when `active` is false), its tint out to the screen's edges.
    // Its tint covers, and catches the clicks of, everything created before it.
    static qel::GameObject& panel(const std::string& name, qel::GameObject& parent, bool active, qel::Color tint);
    // A panel that, while open, lies over the whole rest of its screen and takes every press (Modal.h);
    // Escape presses `back` when given.
    static qel::GameObject& modalPanel(const std::string& name, qel::GameObject& parent, bool active, qel::Color tint,
                                       qel::Button* back = nullptr);
    static void setBack(qel::GameObject& modalPanel, qel::Button& back);
    // A group filling its parent that only lays out its children: it draws nothing and lets clicks through
    // to what lies beneath (the play screen's control groups over the view and over each other).
    static qel::GameObject& group(const std::string& name, qel::GameObject& parent, bool active);
    static qel::GameObject& box(const std::string& name, qel::GameObject& parent, qel::Anchor anchor, qel::Rect rect,
                                qel::Color tint);
    static qel::Text& text(const std::string& name, qel::GameObject& parent, qel::Anchor anchor, qel::Rect rect,
                           const std::string& content, int fontSize = 28);
    // A button with its label as child 0, raising `onClick`.
    static qel::Button& button(const std::string& name, qel::GameObject& parent, qel::Anchor anchor, qel::Rect rect,
                               const std::string& label, std::function<void()> onClick);
    // The click sound shared by the screens (the process's clip "ButtonClick", AudioClip::named).
    static const qel::AudioClip* clickSound();
};

}  // namespace qel
