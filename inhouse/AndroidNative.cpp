#include "inhouse/AndroidNative.h"

#include "inhouse/AndroidDialog.h"
#include "platform/android/DialogPopup.h"
#include "platform/android/Platform.h"
#include "platform/android/UriOpener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {

// What the library does with an answer: a message to the object of that name, as the engine delivers
// messages from the platform side (no such object, no delivery).
void sendToDialogObject(const std::string& answer) {
    for (AndroidDialog* dialog : qel::engine().findObjectsOfType<AndroidDialog>()) {
        // An answered dialog's object is gone at the end of the frame; the next answer is not its.
        if (dialog->gameObject().name() != AndroidDialog::kObjectName || dialog->answered()) continue;
        dialog->OnDialogPopUpCallBack(answer);
        return;
    }
    qel::Log::warning(std::string("popup answer \"") + answer + "\" not delivered: no object " +
                      AndroidDialog::kObjectName);
}

}  // namespace

bool AndroidNative::reachable(const char* method) {
    if (qel::Platform::isAndroid()) return true;
    qel::Log::warning(std::string("AndroidNative.") + method + " failed: the popup library needs an Android activity");
    return false;
}

void AndroidNative::ShowDialogPopup(const std::string& title, const std::string& message, const std::string& positive,
                                    const std::string& negative) {
    if (!reachable("ShowDialogPopup")) return;
    qel::DialogPopup::show({title, message, positive, negative}, sendToDialogObject);
}

void AndroidNative::OpenWebPage(const std::string& address) {
    if (!reachable("OpenWebPage")) return;
    qel::UriOpener::open(address);
}
