#pragma once
// The bridge to the platform's popup library: its popup manager's static methods, called on the
// Android UI thread through the current activity. Without an Android activity (another platform) the
// call fails: a warning is logged and nothing is shown, so no answer ever comes back.
//
// The library answers a dialog by sending "0" (positive button) or "1" (negative button) to the
// object named "AndroidDialogPopup", method OnDialogPopUpCallBack (see AndroidDialog).

#include <string>

class AndroidNative {
public:
    static void ShowDialogPopup(const std::string& title, const std::string& message, const std::string& positive,
                                const std::string& negative);
    static void OpenWebPage(const std::string& address);

private:
    // False, with the warning logged, when the library cannot be reached.
    static bool reachable(const char* method);
};
