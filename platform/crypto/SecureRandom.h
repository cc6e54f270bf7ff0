#pragma once
// Cryptographically secure random bytes from the kernel (getrandom), for salts and initialisation vectors.
// There is no weaker fallback: when the generator fails, std::runtime_error is thrown.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qel::SecureRandom {

void fill(std::span<std::uint8_t> out);
std::vector<std::uint8_t> bytes(std::size_t count);

}  // namespace qel::SecureRandom
