/*
 * Chains a 32-byte block cipher over whole buffers. Both directions carry one block of state that
 * starts as the IV: encryption XORs the next plain block into it and enciphers it, decryption XORs
 * it onto the deciphered block. The padded variants work in a buffer of their own and settle the
 * size before the core call, so its bool result is ignored there.
 */
#include "platform/crypto/Cbc256.h"

#include <algorithm>
#include <array>

#include "platform/crypto/Pkcs7.h"

namespace qel::Cbc256 {
namespace {

constexpr std::size_t kBlock = Rijndael256::kBlockSize;
using BlockBuf = std::array<std::uint8_t, kBlock>;

// Empty input with an empty output passes; the loops then run zero times and the result is true.
bool sizesFit(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    return in.size() % kBlock == 0 && out.size() == in.size();
}

}  // namespace

bool encrypt(const Rijndael256& cipher, Iv iv, std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    if (!sizesFit(in, out)) return false;
    BlockBuf chain;
    std::copy(iv.begin(), iv.end(), chain.begin());
    for (std::size_t off = 0; off < in.size(); off += kBlock) {
        for (std::size_t i = 0; i < kBlock; ++i) chain[i] ^= in[off + i];
        // Done in place, so chain becomes the cipher block: the output here and the mask for the
        // next block.
        cipher.encryptBlock(chain, chain);
        std::copy(chain.begin(), chain.end(), out.begin() + static_cast<std::ptrdiff_t>(off));
    }
    return true;
}

bool decrypt(const Rijndael256& cipher, Iv iv, std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    if (!sizesFit(in, out)) return false;
    BlockBuf prev, cur, plain;
    std::copy(iv.begin(), iv.end(), prev.begin());
    for (std::size_t off = 0; off < in.size(); off += kBlock) {
        // Keep the cipher block before out (possibly the same memory) is overwritten.
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(off), kBlock, cur.begin());
        cipher.decryptBlock(cur, plain);
        for (std::size_t i = 0; i < kBlock; ++i) out[off + i] = plain[i] ^ prev[i];
        prev = cur;
    }
    return true;
}

std::vector<std::uint8_t> encryptPadded(const Rijndael256& cipher, Iv iv, std::span<const std::uint8_t> plain) {
    std::vector<std::uint8_t> buf(plain.begin(), plain.end());
    // Whole blocks still grow: 32 bytes become 64, and 33 also become 64.
    Pkcs7::pad(buf, kBlock);
    encrypt(cipher, iv, buf, buf);
    return buf;
}

std::optional<std::vector<std::uint8_t>> decryptPadded(const Rijndael256& cipher, Iv iv,
                                                       std::span<const std::uint8_t> encrypted) {
    if (encrypted.empty() || encrypted.size() % kBlock != 0) return std::nullopt;
    std::vector<std::uint8_t> buf(encrypted.size());
    decrypt(cipher, iv, encrypted, buf);
    if (!Pkcs7::unpad(buf, kBlock)) return std::nullopt;
    return buf;
}

}  // namespace qel::Cbc256
