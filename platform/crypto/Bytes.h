#pragma once
// Byte-string helpers for the crypto functions: UTF-8 text is carried as std::string bytes, and these
// views cross between text and std::uint8_t spans without copying (asText copies into a string);
// wipe clears key material in a way the optimiser cannot drop.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qel {

inline std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string asText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline void wipe(void* p, std::size_t n) {
    auto* v = static_cast<volatile std::uint8_t*>(p);
    while (n--) *v++ = 0;
}

}  // namespace qel
