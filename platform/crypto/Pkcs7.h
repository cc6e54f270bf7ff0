#pragma once
// PKCS#7 padding: n bytes of value n (1..block size) appended so the data fills whole blocks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qel::Pkcs7 {

// Appends 1..blockSize padding bytes. blockSize must be 1..255.
void pad(std::vector<std::uint8_t>& data, std::size_t blockSize);

// Length of data without its padding, or std::nullopt when data is empty, not whole blocks, or its
// padding is malformed (last byte 0 or above blockSize, or the padding bytes disagree).
std::optional<std::size_t> unpaddedSize(std::span<const std::uint8_t> data, std::size_t blockSize);

// Strips the padding in place; returns false and leaves data untouched when it is malformed.
bool unpad(std::vector<std::uint8_t>& data, std::size_t blockSize);

}  // namespace qel::Pkcs7
