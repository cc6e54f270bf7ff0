/*
 * Derives a key by running salted HMAC chains and XORing their links together. keyPads turns the
 * password into two SHA-1 states, and each later HMAC starts from copies of them instead of
 * hashing the password again. The first link of a chain goes through the general Hasher because
 * the salt can have any length; the later links have a fixed-size message and use the digest
 * compressor.
 */
#include "platform/crypto/Pbkdf2.h"

#include <algorithm>
#include <array>
#include <climits>
#include <stdexcept>

#include "platform/crypto/Bytes.h"

namespace qel::Pbkdf2 {
namespace {

using Sha1::kBlockSize;
using Sha1::kDigestSize;

// Two output blocks are worked on side by side: their chains are independent, so the processor can
// overlap their compressions. A 32-byte key needs exactly two.
constexpr std::size_t kLanes = 2;

// The states after absorbing key ^ ipad and key ^ opad.
struct PadStates {
    Sha1::State inner, outer;
    // Also covers an exception after the pads are set, such as a failed allocation of the output.
    ~PadStates() { wipe(this, sizeof *this); }
};

void keyPads(std::string_view password, Sha1::Engine engine, PadStates& pads) {
    std::array<std::uint8_t, kBlockSize> key{}, pad;
    // HMAC's key rule: a password longer than one block is replaced by its digest, and a shorter
    // one is filled up with zeros.
    if (password.size() > kBlockSize) {
        Sha1::Digest d = Sha1::digest(asBytes(password), engine);
        std::copy(d.begin(), d.end(), key.begin());
        wipe(d.data(), d.size());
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

}  // namespace

std::vector<std::uint8_t> hmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                                   std::size_t length, Sha1::Engine engine) {
    if (iterations < 1) throw std::invalid_argument("Pbkdf2: iterations must be at least 1");
    // Well inside the RFC's bound of 2^32 - 1 blocks.
    if (length == 0 || length > INT_MAX) {
        throw std::invalid_argument("Pbkdf2: output length out of range");
    }
    // Settled before any state is made, since the pads, the hasher and the step function all take
    // this engine.
    if (!Sha1::available(engine)) engine = Sha1::Engine::Portable;
    PadStates pads;
    keyPads(password, engine, pads);

    const Sha1::CompressDigest step = Sha1::digestCompressor(engine);
    std::vector<std::uint8_t> out(length);
    // Rounded up: 32 bytes give (32 + 19) / 20 = 2 blocks; 41 give 3, and the last pass then runs
    // a single lane.
    const std::size_t blockCount = (length + kDigestSize - 1) / kDigestSize;
    Sha1::State u[kLanes], t[kLanes], prev;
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
            Sha1::Digest d = inner.finish();
            u[l] = pads.outer;
            // The digest bytes become big-endian words for step; t only carries the message here
            // and turns into the running XOR below.
            for (std::size_t w = 0; w < 5; ++w) {
                t[l][w] = std::uint32_t{d[4 * w]} << 24 | std::uint32_t{d[4 * w + 1]} << 16 |
                          std::uint32_t{d[4 * w + 2]} << 8 | d[4 * w + 3];
            }
            step(u[l], t[l]);
            t[l] = u[l];
            wipe(d.data(), d.size());
        }
        // U(n+1) = HMAC(password, U(n)): one compression from each pad state.
        for (int it = 1; it < iterations; ++it) {
            for (std::size_t l = 0; l < lanes; ++l) {
                // u[l] is about to be replaced by the pad state, so the previous link is saved as
                // the message.
                prev = u[l];
                u[l] = pads.inner;
                step(u[l], prev);
            }
            for (std::size_t l = 0; l < lanes; ++l) {
                prev = u[l];
                u[l] = pads.outer;
                step(u[l], prev);
                // Only the outer result is a finished link. With iterations == 1 this never runs
                // and the output is U1 itself.
                for (std::size_t w = 0; w < 5; ++w) t[l][w] ^= u[l][w];
            }
        }
        for (std::size_t l = 0; l < lanes; ++l) {
            std::uint8_t block[kDigestSize];
            Sha1::storeDigest(t[l], block);
            const std::size_t at = (first + l) * kDigestSize;
            // The last block may be cut: for length 32 the second one starts at 20 and gives 12
            // bytes.
            std::copy_n(block, std::min(kDigestSize, length - at), out.begin() + static_cast<std::ptrdiff_t>(at));
            wipe(block, sizeof block);
        }
    }
    wipe(u, sizeof u);
    wipe(t, sizeof t);
    wipe(prev.data(), sizeof prev);
    return out;
}

}  // namespace qel::Pbkdf2
