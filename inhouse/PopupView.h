#pragma once
// The splash scene's way to the maker's first-screen promotions: the native new-game dialog and the
// in-house full-screen image. It decides what follows when the player answers or closes them: the
// full-screen image if one is cached, otherwise StartApp's splash ad or the splash's native panel.

#include "inhouse/MessageState.h"
#include "platform/engine/Component.h"

class PopupView : public qel::Component {
public:
    static PopupView* PopupView_ins;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void onDestroy() override;

    // Shows the native dialog for the promoted app.
    void OnDialogPopUp();
    // Opens the full-screen image and stops the game clock until it is closed.
    void HomeAd();
    // Opens the in-house full-screen scene over the current one.
    void FullScreenAd();
    // The next step of the first-screen sequence after the dialog.
    void cross();
    void crossShow();
    void OnImageClick();
    void OnCrossClick();
    void OnDialogPopupComplete(MessageState state);

    static void resetStatics() { PopupView_ins = nullptr; }
};
