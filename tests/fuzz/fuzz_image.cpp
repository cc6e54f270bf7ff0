// libFuzzer target: image bytes into a texture, and a successful decode back out as PNG.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/image/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qel::Texture texture(2, 2);
    if (texture.loadImage(std::span(data, size))) {
        if (texture.pixels().size() != static_cast<std::size_t>(texture.width()) * texture.height() * 4) __builtin_trap();
        // Keep the encoder's work bounded: decoded images can be large.
        if (texture.width() * static_cast<std::int64_t>(texture.height()) <= 256 * 256) (void)texture.encodeToPNG();
    }
    return 0;
}
