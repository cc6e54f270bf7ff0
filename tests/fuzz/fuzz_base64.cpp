// Base64 decoding of arbitrary text: never crashes, and whatever it accepts is canonical, so
// re-encoding gives back the very input. Encoding arbitrary bytes must also decode back to them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/crypto/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto decoded = qel::Base64::decode(text)) {
        if (decoded->size() != size / 4 * 3 - (size && text.back() == '=' ? 1 : 0) -
                                   (size > 1 && text[size - 2] == '=' ? 1 : 0)) {
            __builtin_trap();
        }
        if (qel::Base64::encode(*decoded) != text) __builtin_trap();
    }
    const auto again = qel::Base64::decode(qel::Base64::encode(std::span<const std::uint8_t>(data, size)));
    if (!again || !std::equal(again->begin(), again->end(), data, data + size)) __builtin_trap();
    return 0;
}
