#pragma once
// Byte-string helpers for the crypto functions: UTF-8 text is carried as std::string bytes, and these
// views cross between text and std::uint8_t spans without copying (asText copies into a string);
// wipe clears key material in a way the optimiser cannot drop.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <string.h>

namespace qel {

inline std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string asText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The C library's clearing where it has one, which the optimiser may not drop either, at memset's speed
// (a cipher's schedules are a few kilobytes); a byte at a time through volatile elsewhere.
inline void wipe(void* p, std::size_t n) {
#if defined(__GLIBC__)
    ::explicit_bzero(p, n);
#else
    auto* v = static_cast<volatile std::uint8_t*>(p);
    while (n--) *v++ = 0;
#endif
}

}  // namespace qel
