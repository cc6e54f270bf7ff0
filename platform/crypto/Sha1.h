#pragma once
// SHA-1 (FIPS 180-4), the hash under the key derivation's HMAC. The block compression comes in two
// implementations, portable C++ and the x86 SHA extensions, chosen at run time; Hasher runs it over
// a byte stream, also from a state that has already absorbed whole blocks (the HMAC pad states).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qel::Sha1 {

inline constexpr std::size_t kBlockSize = 64;
inline constexpr std::size_t kDigestSize = 20;

using State = std::array<std::uint32_t, 5>;
using Digest = std::array<std::uint8_t, kDigestSize>;
inline constexpr State kInitialState{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u, 0xc3d2e1f0u};

// Absorbs count whole 64-byte blocks into state.
using Compress = void (*)(State& state, const std::uint8_t* blocks, std::size_t count);

enum class Engine { Portable, ShaExtensions };

bool available(Engine engine);
// The fastest engine this processor runs.
Engine best();
// The compression of an engine; the portable one when the engine is not available here.
Compress compressor(Engine engine);

// Absorbs the last block of a message made of one whole block and a 20-byte digest, given as its
// five words: the shape of every HMAC over a digest once the pad state is taken, which is all that
// a PBKDF2 iteration computes. Saves the byte conversions of a general block.
using CompressDigest = void (*)(State& state, const State& digest);
CompressDigest digestCompressor(Engine engine);

// The state as the 20-byte big-endian digest.
void storeDigest(const State& state, std::uint8_t* out);

class Hasher {
public:
    explicit Hasher(Engine engine = best());
    // Continues from a state that has absorbed absorbedBlocks whole blocks.
    Hasher(Engine engine, const State& state, std::uint64_t absorbedBlocks);
    ~Hasher();
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;

    void update(std::span<const std::uint8_t> bytes);
    // Pads and returns the digest; the hasher is spent afterwards.
    Digest finish();

private:
    Compress compress_;
    State state_;
    std::uint64_t length_;  // bytes absorbed, for the final length field
    std::array<std::uint8_t, kBlockSize> buffer_{};
    std::size_t buffered_ = 0;
};

Digest digest(std::span<const std::uint8_t> bytes, Engine engine = best());

}  // namespace qel::Sha1
