#pragma once
// A plain description of one native two-button dialog; init() shows it through the dialog bridge.

#include <string>

class NativeDialog {
public:
    std::string title;
    std::string message;
    std::string yesButton = "Ok";
    std::string noButton = "Cancel";
    // Page opened by the positive button.
    std::string urlString;

    NativeDialog(std::string title, std::string message);
    NativeDialog(std::string title, std::string message, std::string yesButtonText, std::string noButtonText);

    void SetUrlString(std::string url) { urlString = std::move(url); }
    void init() const;
};
