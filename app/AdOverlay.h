#pragma once
// The ads as a phone would show them, over the game: the banners the sandbox has on screen at their
// place and size with the network's name, the topmost full-screen ad (interstitial, rewarded video,
// splash) covering the screen with the network's name, its countdown and a close control that closes
// it through the sandbox, and the native two-button dialog as a modal the player answers. It only
// shows what the SDK did; a press it takes does not reach the game below.
//
//   overlay.paint(list, w, h, text);             // each frame, after the widgets
//   if (!overlay.press(point)) ui.clickAt(point); // the mouse's left button

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Color.h"
#include "platform/ui/TextAnchor.h"

namespace app {

class DrawList;

class AdOverlay {
public:
    using TextFn = std::function<void(DrawList&, std::string_view, float, qel::Rect, qel::TextAnchor, qel::Color)>;
    void paint(DrawList& out, float width, float height, const TextFn& text);
    // A press at this screen point (pixels, y down): true when an ad or the dialog took it.
    bool press(qel::Vec2 point);

    // What the last paint drew, for tests and the inspector.
    std::optional<qel::Rect> closeControl() const { return shownId_ ? std::optional(close_) : std::nullopt; }
    struct Placed {
        std::string network, format;
        qel::Rect rect;
    };
    const std::vector<Placed>& banners() const { return banners_; }
    // The open dialog's positive and negative buttons.
    std::optional<std::pair<qel::Rect, qel::Rect>> dialogButtons() const {
        return dialogId_ ? std::optional(std::pair(positive_, negative_)) : std::nullopt;
    }

    // The names players know the networks by, from the sandbox's tokens.
    static std::string networkName(std::string_view token);

private:
    std::optional<int> shownId_;
    qel::Rect close_;
    std::optional<int> dialogId_;
    qel::Rect positive_, negative_;
    std::vector<Placed> banners_;
};

}  // namespace app
