#pragma once
// PBKDF2 (RFC 2898) with HMAC-SHA1, from OpenSSL. The password is taken as raw bytes (UTF-8 text as is).
// Bad arguments (iterations < 1, a zero or over-large length) throw std::invalid_argument; an OpenSSL
// failure throws std::runtime_error. Neither depends on outside input.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qel::Pbkdf2 {

std::vector<std::uint8_t> hmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                                   std::size_t length);

}  // namespace qel::Pbkdf2
