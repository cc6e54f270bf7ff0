#include "platform/crypto/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace qel::SecureRandom {

// The kernel's generator, which blocks only until it has been seeded once after boot.
void fill(std::span<std::uint8_t> out) {
    std::size_t at = 0;
    while (at < out.size()) {
        const ssize_t n = getrandom(out.data() + at, out.size() - at, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error(std::string("SecureRandom: the random generator failed: ") + std::strerror(errno));
        at += static_cast<std::size_t>(n);
    }
}

std::vector<std::uint8_t> bytes(std::size_t count) {
    std::vector<std::uint8_t> out(count);
    fill(out);
    return out;
}

}  // namespace qel::SecureRandom
