/*
 * Create() builds the dialog's object, stores the texts and asks the platform to show them. The
 * answer arrives later as text in OnDialogPopUpCallBack(), which parses it, raises the static
 * event and destroys the object. Listeners belong to the class, not to one dialog, so they hear
 * the answer of whichever dialog was shown.
 */
#include "inhouse/AndroidDialog.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "inhouse/AndroidNative.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

qel::Event<MessageState> AndroidDialog::onDialogPopupComplete;
QEL_REGISTER_STATIC_RESET(AndroidDialog::resetStatics);

namespace {

// The whole text as a small integer, blanks around it allowed; nothing otherwise.
std::optional<int> smallInteger(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check rejects "1x"; a
    // value too large for int sets ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

AndroidDialog& AndroidDialog::Create(const std::string& title, const std::string& message) {
    return Create(title, message, "Ok", "Cancel");
}

AndroidDialog& AndroidDialog::Create(const std::string& title, const std::string& message, const std::string& ok,
                                     const std::string& cancel) {
    AndroidDialog& dialog = qel::engine().create(kObjectName).addComponent<AndroidDialog>();
    dialog.title = title;
    dialog.message = message;
    dialog.ok = ok;
    dialog.cancel = cancel;
    // urlString is still empty here: a caller sets it on the returned reference, and it is read
    // when the answer 0 arrives.
    AndroidNative::ShowDialogPopup(title, message, ok, cancel);
    return dialog;
}

void AndroidDialog::OnDialogPopUpCallBack(const std::string& text) {
    // Set first because the object outlives this call until the frame ends; the bridge skips
    // answered dialogs when it delivers the next answer.
    answered_ = true;
    const std::optional<int> answer = smallInteger(text);
    if (!answer) {
        // Only "0" and "1" are defined; anything else is a fault of the platform library.
        qel::Log::warning("popup answer is not a number: \"" + text + "\"");
    } else if (*answer == 0) {
        AndroidNative::OpenWebPage(urlString);
        onDialogPopupComplete.invoke(MessageState::OK);
    } else if (*answer == 1) {
        onDialogPopupComplete.invoke(MessageState::Cancel);
    }
    // Reached for every answer, including unreadable text and numbers other than 0 and 1, which
    // raise no event.
    qel::engine().destroy(gameObject());
}
