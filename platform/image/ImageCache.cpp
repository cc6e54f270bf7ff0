/*
 * Both directions rely on Texture's checks: store runs isImage before Files writes anything, and
 * load deletes a file it can't read or decode.
 */
#include "platform/image/ImageCache.h"

#include "platform/engine/Log.h"
#include "platform/files/Files.h"

namespace qel {

bool ImageCache::store(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    std::string why;
    if (!Texture::isImage(bytes, &why)) {
        if (error) *error = "not an image (" + why + "): " + path;
        return false;
    }
    return Files::writeBytes(path, bytes, error);
}

bool ImageCache::load(const std::string& path, Texture& texture, std::size_t maxBytes) {
    // A missing file leaves here, before the removal and its warning, so a picture not fetched yet
    // logs nothing.
    if (!Files::exists(path)) return false;
    std::string error;
    const auto bytes = Files::readBytes(path, &error, maxBytes);
    if (bytes && texture.loadImage(*bytes, &error)) return true;
    Files::remove(path);
    Log::warning("cached picture " + path + " removed: " + error);
    return false;
}

}  // namespace qel
