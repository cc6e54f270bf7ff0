#pragma once
// Puts the variant's pictures on the privacy panel (prefix + "PrivacyPanel.jpg") and the consent-withdraw
// panel (prefix + "WithDrawpanel.jpg") when its object is created. Only the privacy panel is shown once
// its picture is there; the withdraw panel waits for the screen to show it.

#include <string>

#include "platform/engine/Component.h"

namespace qel {
class GameObject;
}  // namespace qel

class InitializePanels : public qel::Component {
public:
    // Scene objects with image widgets.
    qel::GameObject* PrivacyPanel = nullptr;
    qel::GameObject* WithdrawPanel = nullptr;
    std::string imagePath1;
    std::string imagePath2;

    void awake() override;

private:
    void startPicture(const char* fileName, std::string& location, qel::GameObject* panel, bool activate);
};
