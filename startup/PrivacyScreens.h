#pragma once
// Pieces shared by the consent scene and the main menu: a box that shows one of the variant's pictures
// once it has loaded, the consent dialog's two screens, and the privacy screen with the button that
// opens it.

#include <span>

#include "platform/ui/RectLayout.h"
#include "platform/ui/SceneTables.h"

namespace qel {
class Button;
class GameObject;
}
class AdsConsentFirstController;
class Privacy_PolicyUIText;

namespace scenes {

// A picture box: its image widget keeps the picture's proportions and stays off until the picture is there.
qel::GameObject& pictureBox(qel::GameObject& parent, const qel::BoxRow& row);

// The consent controller on a new object `controllerName`, and its two picture boxes on `parent`, the box
// unticked and ticked, each with its buttons.
AdsConsentFirstController& consentScreens(qel::GameObject& parent, const char* controllerName, const qel::BoxRow& untick,
                                          std::span<const qel::ButtonRow<AdsConsentFirstController>> untickButtons,
                                          const qel::BoxRow& tick,
                                          std::span<const qel::ButtonRow<AdsConsentFirstController>> tickButtons);

struct PrivacyScreen {
    qel::GameObject* screen = nullptr;
    // The picture of the privacy panel, when the screen has one.
    qel::GameObject* picture = nullptr;
    Privacy_PolicyUIText* text = nullptr;
};

// The screen "PrivacyScreen" on `parent`: the privacy text, optionally the privacy panel's picture beside
// it, and "PrivacyCloseBtn", which asks for the banner again and closes it. `openButton`, made before so
// that the screen covers it, then hides the banner and shows the screen.
PrivacyScreen privacyPolicyScreen(qel::GameObject& parent, qel::Button& openButton, bool withPicture);

}  // namespace scenes
