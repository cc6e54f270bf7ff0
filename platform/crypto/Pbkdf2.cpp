#include "platform/crypto/Pbkdf2.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "platform/crypto/Bytes.h"

namespace qel::Pbkdf2 {
namespace {

using Sha1::kBlockSize;
using Sha1::kDigestSize;

// Two output blocks are worked on side by side: their chains are independent, so the processor
// overlaps the two compressions of each step. A 32-byte key needs exactly two.
constexpr std::size_t kLanes = 2;

// The states after absorbing key ^ ipad and key ^ opad.
struct PadStates {
    Sha1::State inner, outer;
    ~PadStates() { wipe(this, sizeof *this); }
};

void keyPads(std::string_view password, Sha1::Engine engine, PadStates& pads) {
    std::array<std::uint8_t, kBlockSize> key{}, pad;
    if (password.size() > kBlockSize) {
        const Sha1::Digest d = Sha1::digest(asBytes(password), engine);
        std::copy(d.begin(), d.end(), key.begin());
    } else {
        std::copy(password.begin(), password.end(), key.begin());
    }
    const Sha1::Compress compress = Sha1::compressor(engine);
    for (std::size_t i = 0; i < kBlockSize; ++i) pad[i] = key[i] ^ 0x36;
    pads.inner = Sha1::kInitialState;
    compress(pads.inner, pad.data(), 1);
    for (std::size_t i = 0; i < kBlockSize; ++i) pad[i] = key[i] ^ 0x5c;
    pads.outer = Sha1::kInitialState;
    compress(pads.outer, pad.data(), 1);
    wipe(key.data(), key.size());
    wipe(pad.data(), pad.size());
}

// The block that follows a pad state when the HMAC message is one 20-byte digest: the digest,
// 0x80, zeros and the bit length of pad block plus digest.
void initDigestBlock(std::uint8_t* block) {
    std::memset(block, 0, kBlockSize);
    block[kDigestSize] = 0x80;
    constexpr std::uint32_t bits = (kBlockSize + kDigestSize) * 8;
    block[kBlockSize - 2] = static_cast<std::uint8_t>(bits >> 8);
    block[kBlockSize - 1] = static_cast<std::uint8_t>(bits);
}

}  // namespace

std::vector<std::uint8_t> hmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                                   std::size_t length, Sha1::Engine engine) {
    if (iterations < 1) throw std::invalid_argument("Pbkdf2: iterations must be at least 1");
    // The block index is a 32-bit counter.
    if (length == 0 || length > std::size_t{0xffffffffu} * kDigestSize) {
        throw std::invalid_argument("Pbkdf2: output length out of range");
    }
    if (!Sha1::available(engine)) engine = Sha1::Engine::Portable;
    const Sha1::Compress compress = Sha1::compressor(engine);
    PadStates pads;
    keyPads(password, engine, pads);

    std::vector<std::uint8_t> out(length);
    const std::size_t blockCount = (length + kDigestSize - 1) / kDigestSize;
    alignas(16) std::uint8_t u[kLanes][kBlockSize];
    Sha1::State t[kLanes], s;
    for (std::size_t first = 0; first < blockCount; first += kLanes) {
        const std::size_t lanes = std::min(kLanes, blockCount - first);
        for (std::size_t l = 0; l < lanes; ++l) {
            // U1 = HMAC(password, salt || INT(i)), i counting from 1.
            const auto index = static_cast<std::uint32_t>(first + l + 1);
            const std::uint8_t be[4] = {static_cast<std::uint8_t>(index >> 24), static_cast<std::uint8_t>(index >> 16),
                                        static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
            Sha1::Hasher inner(engine, pads.inner, 1);
            inner.update(salt);
            inner.update(be);
            const Sha1::Digest innerDigest = inner.finish();
            Sha1::Hasher outer(engine, pads.outer, 1);
            outer.update(innerDigest);
            const Sha1::Digest u1 = outer.finish();
            initDigestBlock(u[l]);
            std::copy(u1.begin(), u1.end(), u[l]);
        }
        for (std::size_t l = 0; l < lanes; ++l) {
            t[l] = {};
            for (std::size_t k = 0; k < kDigestSize; ++k) {
                t[l][k / 4] |= std::uint32_t{u[l][k]} << (24 - 8 * (k % 4));
            }
        }
        // U(n+1) = HMAC(password, U(n)): one compression from each pad state.
        for (int it = 1; it < iterations; ++it) {
            for (std::size_t l = 0; l < lanes; ++l) {
                s = pads.inner;
                compress(s, u[l], 1);
                Sha1::storeDigest(s, u[l]);
            }
            for (std::size_t l = 0; l < lanes; ++l) {
                s = pads.outer;
                compress(s, u[l], 1);
                Sha1::storeDigest(s, u[l]);
                for (std::size_t w = 0; w < s.size(); ++w) t[l][w] ^= s[w];
            }
        }
        for (std::size_t l = 0; l < lanes; ++l) {
            std::uint8_t block[kDigestSize];
            Sha1::storeDigest(t[l], block);
            const std::size_t at = (first + l) * kDigestSize;
            std::copy_n(block, std::min(kDigestSize, length - at), out.begin() + static_cast<std::ptrdiff_t>(at));
            wipe(block, sizeof block);
        }
    }
    wipe(u, sizeof u);
    wipe(t, sizeof t);
    wipe(s.data(), sizeof s);
    return out;
}

}  // namespace qel::Pbkdf2
