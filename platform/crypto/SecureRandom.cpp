/*
 * Fills buffers from OpenSSL's RAND_bytes and throws if it fails, so bytes never returns a partly
 * filled vector.
 */
#include "platform/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace qel::SecureRandom {

void fill(std::span<std::uint8_t> out) {
    std::size_t at = 0;
    while (at < out.size()) {
        // RAND_bytes takes an int length, so larger requests are split.
        const std::size_t n = std::min<std::size_t>(out.size() - at, INT_MAX);
        if (RAND_bytes(out.data() + at, static_cast<int>(n)) != 1) {
            throw std::runtime_error("SecureRandom: the random generator failed");
        }
        at += n;
    }
}

std::vector<std::uint8_t> bytes(std::size_t count) {
    std::vector<std::uint8_t> out(count);
    fill(out);
    return out;
}

}  // namespace qel::SecureRandom
