#pragma once
// Cache files of downloaded images (cross-promotion icons, full-screen images). A cached file is never
// fetched again, so bytes that do not decode as an image (a captive portal's page served with 200, a
// truncated PNG) are refused instead of being kept for good. What is stored is the downloaded bytes
// unchanged, whatever the image format.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/http/HttpPolicy.h"
#include "platform/image/Texture.h"

namespace qel {

class ImageCache {
public:
    // Writes bytes to path (atomically, see Files) when they decode as a PNG, JPEG or GIF. False when they
    // do not or the write fails; *error then says why.
    static bool store(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    // A cached picture is a download's bytes: it cannot be larger than a download may be.
    static constexpr std::size_t kMaxFileBytes = HttpPolicy::kMaxBodyBytes;

    // Decodes the cached picture at path into texture; false when there is none. A file that is larger
    // than maxBytes (refused before it is read) or does not decode counts as none: it is removed, with a
    // warning, so that the caller fetches it again as it fetches a missing one (otherwise it would fail
    // the same way at every launch, for good).
    static bool load(const std::string& path, Texture& texture, std::size_t maxBytes = kMaxFileBytes);
};

}  // namespace qel
