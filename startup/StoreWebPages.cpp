/*
 * Builds a store address by appending the encoded name to a base that the build can override
 * through the two macros. Both page functions go through encode(), which works byte by byte and
 * keeps no state.
 */
#include "startup/StoreWebPages.h"

#ifndef QEL_STORE_APP_PAGE_URL
#define QEL_STORE_APP_PAGE_URL "https://play.google.com/store/apps/details?id="
#endif
#ifndef QEL_STORE_DEVELOPER_PAGE_URL
#define QEL_STORE_DEVELOPER_PAGE_URL "https://play.google.com/store/apps/developer?id="
#endif

// Host settings, which new runs keep.
std::string StoreWebPages::AppPageURL = QEL_STORE_APP_PAGE_URL;
std::string StoreWebPages::DeveloperPageURL = QEL_STORE_DEVELOPER_PAGE_URL;

std::string StoreWebPages::appPage(std::string_view packageName) { return AppPageURL + encode(packageName); }

std::string StoreWebPages::developerPage(std::string_view developerName) {
    return DeveloperPageURL + encode(developerName);
}

std::string StoreWebPages::encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned so that bytes from 0x80 up give kHex indexes of 0 to 15: a space becomes
    // %20, and the UTF-8 bytes C3 A9 become %C3%A9.
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}
