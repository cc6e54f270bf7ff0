#pragma once
// Rijndael with a 256-bit block and a 256-bit key (Nb = Nk = 8, 14 rounds) -- not AES, whose block is
// 128 bits. The key is expanded once; encryptBlock/decryptBlock then work on single 32-byte blocks with
// no allocation, either with table-driven rounds (portable) or with the processor's AES instructions
// on the two 128-bit halves of the block (chosen at run time where available). Const methods are
// safe to call from several threads at once; the destructor wipes the key schedule.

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

    enum class Engine { Portable, AesNi };
    static bool available(Engine engine);
    // The fastest engine this processor runs.
    static Engine best();

    // An engine that is not available here falls back to the portable one.
    explicit Rijndael256(std::span<const std::uint8_t, kKeySize> key, Engine engine = best());
    ~Rijndael256();
    Rijndael256(const Rijndael256&) = default;
    Rijndael256& operator=(const Rijndael256&) = default;

    void setKey(std::span<const std::uint8_t, kKeySize> key);

    // in and out may be the same block.
    void encryptBlock(ConstBlock in, Block out) const;
    void decryptBlock(ConstBlock in, Block out) const;

    Engine engine() const { return engine_; }

private:
    static constexpr std::size_t kWords = 8 * (kRounds + 1);
    // Encryption round keys, and the equivalent-inverse-cipher keys (InvMixColumns applied to the
    // inner rounds) in decryption order.
    std::array<std::uint32_t, kWords> enc_{};
    std::array<std::uint32_t, kWords> dec_{};
    // The same two schedules as bytes in state order, for the AES instructions.
    alignas(16) std::array<std::uint8_t, 4 * kWords> encBytes_{};
    alignas(16) std::array<std::uint8_t, 4 * kWords> decBytes_{};
    Engine engine_;
};

}  // namespace qel
