#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks); OpenSSL's is the tests' reference.
// Decoding is strict because its input comes from outside: whitespace, a length that is not a
// multiple of 4, characters outside the alphabet, misplaced or excess "=" and non-zero bits left over
// in the last character all make decode return std::nullopt. decode never throws on bad input.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel::Base64 {

std::string encode(std::span<const std::uint8_t> bytes);
std::string encode(std::string_view bytes);

std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

}  // namespace qel::Base64
