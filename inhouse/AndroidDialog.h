#pragma once
// One shown native two-button dialog: the component of the object "AndroidDialogPopup" that the
// platform's popup library answers. "0" opens the dialog's page and raises OK, "1" raises Cancel; the
// object is destroyed on any answer. A dialog that is never answered leaves its object in place.

#include <string>

#include "inhouse/MessageState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

class AndroidDialog : public qel::Component {
public:
    static constexpr const char* kObjectName = "AndroidDialogPopup";

    // Raised with the player's answer.
    static qel::Event<MessageState> onDialogPopupComplete;

    std::string title;
    std::string message;
    std::string ok = "Ok";
    std::string cancel = "Cancel";
    // Page opened by the positive button.
    std::string urlString;

    static AndroidDialog& Create(const std::string& title, const std::string& message);
    // Creates the object with the four texts and asks the platform to show the dialog.
    static AndroidDialog& Create(const std::string& title, const std::string& message, const std::string& ok,
                                 const std::string& cancel);

    // The platform library's answer.
    void OnDialogPopUpCallBack(const std::string& text);
    bool answered() const { return answered_; }

    static void resetStatics() { onDialogPopupComplete.clear(); }

private:
    bool answered_ = false;
};
