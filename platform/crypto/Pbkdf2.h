#pragma once
// PBKDF2 (RFC 2898) with HMAC-SHA1. The password is taken as raw bytes (UTF-8 text as is). The HMAC
// pad states are computed once per call, so each iteration costs exactly two SHA-1 compressions,
// run by the processor's SHA instructions where it has them (Sha1::best). Bad arguments
// (iterations < 1, a zero or over-large length) throw std::invalid_argument; they never come from
// outside input.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/crypto/Sha1.h"

namespace qel::Pbkdf2 {

std::vector<std::uint8_t> hmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                                   std::size_t length, Sha1::Engine engine = Sha1::best());

}  // namespace qel::Pbkdf2
