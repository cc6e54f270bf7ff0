#include "platform/crypto/Pbkdf2.h"

#include <openssl/evp.h>

#include <climits>
#include <stdexcept>

namespace qel::Pbkdf2 {

std::vector<std::uint8_t> hmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                                   std::size_t length) {
    if (iterations < 1) throw std::invalid_argument("Pbkdf2: iterations must be at least 1");
    if (length == 0 || length > INT_MAX) throw std::invalid_argument("Pbkdf2: output length out of range");
    if (password.size() > INT_MAX || salt.size() > INT_MAX) throw std::invalid_argument("Pbkdf2: input too long");
    std::vector<std::uint8_t> out(length);
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                               static_cast<int>(salt.size()), iterations, static_cast<int>(length), out.data()) != 1) {
        throw std::runtime_error("Pbkdf2: key derivation failed");
    }
    return out;
}

}  // namespace qel::Pbkdf2
