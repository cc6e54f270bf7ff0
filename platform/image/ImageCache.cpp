/*
 * Writes downloaded bytes to a file only after a trial decode accepts them, so a refused download
 * leaves the path untouched.
 */
#include "platform/image/ImageCache.h"

#include "platform/files/Files.h"
#include "platform/image/Texture.h"

namespace qel {

bool ImageCache::store(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    std::string why;
    if (!Texture::isImage(bytes, &why)) {
        if (error) *error = "not an image (" + why + "): " + path;
        return false;
    }
    return Files::writeBytes(path, bytes, error);
}

}  // namespace qel
