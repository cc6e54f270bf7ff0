#pragma once
// The largest configuration document the SDK takes in. Decoding, decrypting and parsing cost about
// twelve times a document's size in memory, and real documents are a few kilobytes, so a larger text
// (served or shipped) is refused with a log line before any of that starts.

#include <cstddef>
#include <string_view>

namespace QelAdSdk {

class DocumentLimit {
public:
    // Bytes of the text as stored or served (Base64 of the encrypted document).
    static constexpr std::size_t kMaxBytes = 4u << 20;
    // Failure text of a fetch whose document was refused.
    static constexpr const char* kTooLargeError = "Document too large";

    // True when a document of `bytes` may be decoded; otherwise writes
    // "configuration document refused: N bytes is above the limit of M bytes (source)" to the log.
    static bool accepts(std::size_t bytes, std::string_view source);
};

}  // namespace QelAdSdk
