/*
 * Collects a dialog's texts and address until init() hands them over; the object can be discarded
 * afterwards, because the dialog component keeps its own copies.
 */
#include "inhouse/NativeDialog.h"

#include "inhouse/AndroidDialog.h"

NativeDialog::NativeDialog(std::string title_, std::string message_)
    : title(std::move(title_)), message(std::move(message_)) {}

NativeDialog::NativeDialog(std::string title_, std::string message_, std::string yesButtonText, std::string noButtonText)
    : title(std::move(title_)),
      message(std::move(message_)),
      yesButton(std::move(yesButtonText)),
      noButton(std::move(noButtonText)) {}

// The address is assigned after Create() has requested the popup, since Create() takes only the
// four texts.
void NativeDialog::init() const { AndroidDialog::Create(title, message, yesButton, noButton).urlString = urlString; }
