/*
 * Builds a mailto URI from the product, package and version and records it as an event. Each part
 * is encoded on its own before joining, so the only raw "?" and "&" are the separators.
 */
#include "platform/android/EmailComposer.h"

#include "platform/engine/Timeline.h"

namespace qel {

namespace {
// Plain ASCII ranges keep the result independent of the locale, which isalnum would not.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}
}  // namespace

std::string EmailComposer::percentEncode(std::string_view text, std::string_view keep) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so bytes from 0x80 up give table indexes 0 to 15 below. For example, "é" in
        // UTF-8 is C3 A9 and becomes "%C3%A9". A NUL is encoded even if keep contains one.
        auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c) || (c != '\0' && keep.find(ch) != std::string_view::npos)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xf];
        }
    }
    return out;
}

std::string EmailComposer::mailtoUri(std::string_view to, std::string_view subject, std::string_view body) {
    // "@" may stay in the address; every other delimiter ("?", "&", "%", ",", "#") must not.
    return "mailto:" + percentEncode(to, "@") + "?subject=" + percentEncode(subject) + "&body=" + percentEncode(body);
}

void EmailComposer::sendEmail(std::string_view productName, std::string_view packageName, std::string_view version,
                              std::string_view emailId) {
    std::string subject = std::string(productName) + " Feedback";
    std::string body = "Package: " + std::string(packageName) + "\r\nVersion: " + std::string(version) + "\r\n";
    record("uri", {{"uri", mailtoUri(emailId, subject, body)}});
}

}  // namespace qel
