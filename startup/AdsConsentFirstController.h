#pragma once
// The advertising-consent dialog. In the first scene it asks once and lets every later launch pass
// straight on to the splash (build index 1); on the main menu's consent panel the same component lets
// the player give consent again or withdraw it, without changing scene. Its two screens show the
// variant's consent pictures (prefix + "ConsentS1.jpg" unticked, "ConsentS2.jpg" ticked).

#include <string>

#include "platform/engine/Component.h"

namespace qel {
class GameObject;
}  // namespace qel

class AdsConsentFirstController : public qel::Component {
public:
    // 1 once the component has started in this app run: the redirect happens at most once per run.
    static int firstcount;

    // Scene objects with an image widget: the box unticked (first picture) and ticked (second picture).
    qel::GameObject* consentad_untickpanel = nullptr;
    qel::GameObject* consenttad_tickpanel = nullptr;
    std::string imagePath1;
    std::string imagePath2;

    void start() override;

    void On_tickbutton();
    void On_Untickbutton();
    // OK of the first-scene dialog: records consent and moves on to the splash.
    void On_consentokbutton();
    // OK and withdraw of the menu's panel: record the choice and report it; the scene stays.
    void On_consentokMainbutton();
    void On_withdraw();

    static void resetStatics();

private:
    void startPicture(const char* fileName, std::string& location, qel::GameObject* screen, bool unticked);
};
