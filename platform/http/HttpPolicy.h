#pragma once
// The rules both transports apply alike, so that tests and headless runs fail where real runs fail:
// which statuses are errors and how they read, how large a body may be, and which addresses may go
// out when outside input (a document, a download, a redirect) named them.

#include <cstddef>
#include <string>
#include <string_view>

namespace qel {

class HttpPolicy {
public:
    // A body past this many bytes ends the request with kBodyTooLargeError.
    static constexpr std::size_t kMaxBodyBytes = 16u << 20;
    static constexpr const char* kBodyTooLargeError = "Response body too large";

    // Schemes of addresses taken from outside input, in libcurl's protocol-list form. File URLs are only
    // for the app's own asset folder, whose addresses the app builds itself.
    static constexpr const char* kRemoteProtocols = "http,https";
    static constexpr const char* kRefusedAddressError = "Address refused: only http and https";

    // 2xx, or 0 where no HTTP status exists (file URLs).
    static bool isSuccessStatus(long status) { return status == 0 || (status >= 200 && status < 300); }
    // "404 Not Found": the error text of a response with a status outside 2xx. Uses the server's reason
    // phrase when it sent one, else the standard phrase for the code.
    static std::string statusError(long status, const std::string& reason);
    // True for "scheme://" and more, the scheme (any case) one of kRemoteProtocols.
    static bool isRemoteUrl(std::string_view url);
};

}  // namespace qel
