#pragma once
// The app's native e-mail composer (the Android part's "instance".sendEmail). The host shows nothing;
// each mail is recorded as a "uri" event with the mailto: URI (RFC 6068) the composer would open:
//
//   mailto:<emailId>?subject=<productName> Feedback&body=Package: <packageName>\r\nVersion: <version>\r\n
//
// with the address, subject and body percent-encoded as UTF-8 (spaces as %20, never "+").

#include <string>
#include <string_view>

namespace qel {

class EmailComposer {
public:
    static void sendEmail(std::string_view productName, std::string_view packageName, std::string_view version,
                          std::string_view emailId);

    static std::string mailtoUri(std::string_view to, std::string_view subject, std::string_view body);
    // Every byte but the RFC 3986 unreserved characters, and those in keep, becomes %XX.
    static std::string percentEncode(std::string_view text, std::string_view keep = "");
};

}  // namespace qel
