/*
 * Pads byte vectors to whole blocks and checks and strips that padding; unpad changes the data
 * only after unpaddedSize has accepted it.
 */
#include "platform/crypto/Pkcs7.h"

#include <stdexcept>

namespace qel::Pkcs7 {

void pad(std::vector<std::uint8_t>& data, std::size_t blockSize) {
    if (blockSize == 0 || blockSize > 255) throw std::invalid_argument("Pkcs7: block size must be 1..255");
    // At block size 32, 30 bytes get 2 more and 32 bytes get a full 32, so the result always ends
    // in a count byte.
    const std::size_t n = blockSize - data.size() % blockSize;
    data.insert(data.end(), n, static_cast<std::uint8_t>(n));
}

std::optional<std::size_t> unpaddedSize(std::span<const std::uint8_t> data, std::size_t blockSize) {
    if (blockSize == 0 || blockSize > 255 || data.empty() || data.size() % blockSize != 0) return std::nullopt;
    const std::size_t n = data.back();
    if (n == 0 || n > blockSize) return std::nullopt;
    // n is at most blockSize and data holds at least one block, so the start index cannot wrap.
    for (std::size_t i = data.size() - n; i < data.size(); ++i) {
        if (data[i] != n) return std::nullopt;
    }
    return data.size() - n;
}

bool unpad(std::vector<std::uint8_t>& data, std::size_t blockSize) {
    const auto size = unpaddedSize(data, blockSize);
    if (!size) return false;
    data.resize(*size);
    return true;
}

}  // namespace qel::Pkcs7
