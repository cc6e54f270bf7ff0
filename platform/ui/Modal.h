#pragma once
// A panel that takes every press while it is open: the window draws it, and everything in it, over the
// rest of its screen (the immediate-mode drawing of the screen included), so whatever lies beneath is
// covered and dimmed by its backdrop and no press reaches it. A panel opened later lies over one opened
// earlier. Escape (a phone's back key) presses the topmost open panel's back button when it has one that
// can be pressed; a topmost panel without one keeps the key from the panels beneath.
//
//   auto& modal = panel.addComponent<qel::Modal>();
//   modal.back = &closeButton;                 // Escape taps it, as the player would
//   qel::Ui::backKey();                        // what Escape does (the frame pump calls it)

#include <cstdint>

#include "platform/engine/Component.h"

namespace qel {

class Selectable;

class Modal : public Component {
public:
    Selectable* back = nullptr;
    // Panels of a higher layer lie over those of a lower one whenever they were opened: a notice that
    // opens just before the panel it belongs with stays over it. It takes presses only within itself.
    int layer = 0;

    // The order panels were opened in: later ones lie on top.
    std::uint64_t openedAt() const { return openedAt_; }

    void onEnable() override;
    void onDisable() override;

    // Whether any modal panel is open now (cheap: for controls that read raw touches every frame).
    static bool anyOpen();

    static void resetStatics();

private:
    std::uint64_t openedAt_ = 0;
};

}  // namespace qel
