#pragma once
// The app store's web pages of an app and of a developer: a fixed address (a deployment setting, the
// build settings QEL_STORE_APP_PAGE_URL and QEL_STORE_DEVELOPER_PAGE_URL) followed by the name,
// URL-encoded so that a name from a document cannot change the address.

#include <string>
#include <string_view>

class StoreWebPages {
public:
    static std::string AppPageURL;
    static std::string DeveloperPageURL;

    static std::string appPage(std::string_view packageName);
    static std::string developerPage(std::string_view developerName);
    // Percent-encodes every byte but letters, digits and "-._~".
    static std::string encode(std::string_view text);
};
