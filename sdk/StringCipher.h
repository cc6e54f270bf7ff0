#pragma once
// The pass-phrase cipher of every encrypted text of the app: Base64 of a 32-byte salt, a 32-byte
// initialisation vector and Rijndael-256 CBC cipher text (PKCS#7 to 32 bytes), keyed by
// PBKDF2-HMAC-SHA1 of the pass phrase over the salt.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace EncryptStringSample {

class StringCipher {
public:
    // Key and block size in bits.
    static constexpr int Keysize = 256;
    static constexpr int DerivationIterations = 1000;

    // A fresh salt and vector every call, so the same text never encrypts the same way twice.
    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);
    // "" for any text that is not a well-formed encryption under this pass phrase (bad Base64, too
    // short, not whole blocks, bad padding). Byte sequences that are not UTF-8 come back as U+FFFD.
    static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);
    // As Decrypt, but none on failure, so that an encrypted empty text can be told apart.
    static std::optional<std::string> TryDecrypt(std::string_view cipherText, std::string_view passPhrase);
    // As TryDecrypt, but none also when the plain bytes are not well-formed UTF-8, instead of replacing
    // them: for texts known to be UTF-8, such bytes mean a wrong pass phrase whose padding came out valid
    // by chance (1 in 256).
    static std::optional<std::string> TryDecryptWellFormed(std::string_view cipherText, std::string_view passPhrase);
    static std::array<std::uint8_t, Keysize / 8> Generate256BitsOfRandomEntropy();

    // A process that decrypts the same texts over and over (the ad-operations simulator runs thousands
    // of app runs) may keep one key schedule per pass phrase and salt, since the same two always derive
    // the same key. Off by default: a game derives each key once and keeps nothing. Main thread only.
    static void shareDerivations(bool on);
};

}  // namespace EncryptStringSample
