#pragma once
// Rijndael with a 256-bit block and a 256-bit key (Nb = Nk = 8, 14 rounds) -- not AES, whose block is
// 128 bits. The key is expanded once; encryptBlock/decryptBlock then work on single 32-byte blocks with
// table-driven rounds and no allocation. Const methods are safe to call from several threads at once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qel {

class Rijndael256 {
public:
    static constexpr std::size_t kBlockSize = 32;
    static constexpr std::size_t kKeySize = 32;
    static constexpr int kRounds = 14;

    using Block = std::span<std::uint8_t, kBlockSize>;
    using ConstBlock = std::span<const std::uint8_t, kBlockSize>;

    explicit Rijndael256(std::span<const std::uint8_t, kKeySize> key);
    ~Rijndael256();
    Rijndael256(const Rijndael256&) = default;
    Rijndael256& operator=(const Rijndael256&) = default;

    void setKey(std::span<const std::uint8_t, kKeySize> key);

    // in and out may be the same block.
    void encryptBlock(ConstBlock in, Block out) const;
    void decryptBlock(ConstBlock in, Block out) const;

private:
    static constexpr std::size_t kWords = 8 * (kRounds + 1);
    // Encryption round keys, and the equivalent-inverse-cipher keys (InvMixColumns applied to the
    // inner rounds) in decryption order.
    std::array<std::uint32_t, kWords> enc_{};
    std::array<std::uint32_t, kWords> dec_{};
};

}  // namespace qel
