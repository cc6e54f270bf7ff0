// Fuzzes the string cipher's decryption over arbitrary texts. The first byte gives the length of the
// pass phrase that follows (mod 33); the rest is the encrypted text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sdk/StringCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t passLength = std::min<std::size_t>(data[0] % 33, size - 1);
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::string_view pass = all.substr(1, passLength);
    const std::string_view text = all.substr(1 + passLength);
    const auto plain = EncryptStringSample::StringCipher::TryDecrypt(text, pass);
    // Decrypt is TryDecrypt with "" for a failure.
    if (EncryptStringSample::StringCipher::Decrypt(text, pass) != plain.value_or("")) std::abort();
    return 0;
}
