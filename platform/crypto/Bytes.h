#pragma once
// Byte-string helpers for the crypto functions: UTF-8 text is carried as std::string bytes, and these
// views cross between text and std::uint8_t spans without copying (asText copies into a string).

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

}  // namespace qel
