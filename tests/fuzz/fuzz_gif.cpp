// libFuzzer target: GIF bytes through the compositing decoder, with a cap that the fuzzer's memory
// limit leaves room for.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/gif/GifDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qel::GifDecoder::Options options;
    options.maxBytes = std::size_t{64} << 20;
    std::string error;
    const auto anim = qel::GifDecoder::decode(std::span(data, size), error, options);
    if (!anim) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const auto& frame : anim->frames)
        if (frame.texture.width() != anim->width || frame.texture.height() != anim->height) __builtin_trap();
    return 0;
}
