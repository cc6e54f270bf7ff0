#pragma once
// Cipher-block chaining over Rijndael256. encrypt/decrypt work on whole 32-byte blocks; the Padded
// variants add and strictly remove PKCS#7 padding, which is the form every encrypted text uses.
// Errors are return values: false or std::nullopt, never an exception.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/crypto/Rijndael256.h"

namespace qel::Cbc256 {

using Iv = std::span<const std::uint8_t, Rijndael256::kBlockSize>;

// in.size() must be a multiple of the block size and out.size() == in.size(); in and out may be the
// same buffer (but must not otherwise overlap). Returns false, writing nothing, when sizes are wrong.
bool encrypt(const Rijndael256& cipher, Iv iv, std::span<const std::uint8_t> in, std::span<std::uint8_t> out);
bool decrypt(const Rijndael256& cipher, Iv iv, std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

// PKCS#7-pads plain to whole blocks (always at least one padding byte) and encrypts it.
std::vector<std::uint8_t> encryptPadded(const Rijndael256& cipher, Iv iv, std::span<const std::uint8_t> plain);
// Decrypts and removes the padding; std::nullopt when the input is empty, not whole blocks, or its
// padding is bad (the usual sign of a wrong key).
std::optional<std::vector<std::uint8_t>> decryptPadded(const Rijndael256& cipher, Iv iv,
                                                       std::span<const std::uint8_t> encrypted);

}  // namespace qel::Cbc256
