/*
 * Turns text into a self-contained Base64 block and back. Encryption lays out salt, vector and
 * cipher text in one buffer; decryption cuts the buffer at the same offsets, derives the key again
 * from the pass phrase and the salt it finds there, and hands the rest to the CBC step. The public
 * decrypting forms share that path and differ in how they report failure and treat bytes that are
 * not UTF-8. What outlives a call is an optional table of key schedules, used by decryption alone
 * and not locked.
 */
#include "sdk/StringCipher.h"

#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Bytes.h"
#include "platform/crypto/Cbc256.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Rijndael256.h"
#include "platform/crypto/SecureRandom.h"

namespace EncryptStringSample {

namespace {

// 256 / 8 = 32 bytes: the length of salt, vector and derived key alike, so this one constant fixes
// every offset in the buffer.
constexpr std::size_t kBytes = StringCipher::Keysize / 8;

// Shared key schedules by pass phrase and salt; see shareDerivations. Bounded: a long-running process
// that meets ever new salts (its own encryptions) starts over rather than growing.
struct SharedDerivations {
    bool on = false;
    std::map<std::string, qel::Rijndael256, std::less<>> schedules;
    static constexpr std::size_t kMaxEntries = 64;
};
SharedDerivations& shared() {
    static SharedDerivations s;
    return s;
}

qel::Rijndael256 derive(std::string_view passPhrase, std::span<const std::uint8_t> salt);

// Returns a copy of the schedule, so a cipher already handed out is unaffected when a later miss
// empties the table.
qel::Rijndael256 cipherFor(std::string_view passPhrase, std::span<const std::uint8_t> salt) {
    SharedDerivations& s = shared();
    if (!s.on) return derive(passPhrase, salt);
    // The table key is the pass phrase, a zero byte and the salt. Salts reach this point with a
    // fixed 32 bytes, so two different pairs cannot produce the same key.
    std::string key(passPhrase);
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(salt.data()), salt.size());
    if (auto it = s.schedules.find(key); it != s.schedules.end()) return it->second;
    // The table is emptied as a whole when a miss finds 64 entries, just before the new one goes
    // in.
    if (s.schedules.size() >= SharedDerivations::kMaxEntries) s.schedules.clear();
    return s.schedules.emplace(std::move(key), derive(passPhrase, salt)).first->second;
}

qel::Rijndael256 derive(std::string_view passPhrase, std::span<const std::uint8_t> salt) {
    std::vector<std::uint8_t> key = qel::Pbkdf2::hmacSha1(passPhrase, salt, StringCipher::DerivationIterations, kBytes);
    qel::Rijndael256 cipher(std::span<const std::uint8_t, kBytes>(key.data(), kBytes));
    qel::wipe(key.data(), key.size());  // the cipher keeps its own schedule; the raw key goes now
    return cipher;
}

// Length of the well-formed UTF-8 sequence at s[i], or 0.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) [[likely]]
        return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 could only start overlong forms of ASCII and F5 upwards would pass U+10FFFF, so
    // these lead bytes give 0, as does a stray continuation byte (80 to BF).
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // After E0, a second byte below A0 would be an overlong form of a code point under U+0800.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        // After F0 the second byte must reach 90 to get past U+FFFF; after F4 it may not exceed
        // 8F, which ends the range at U+10FFFF.
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else
        return 0;
    // A sequence cut off by the end of the text is ill-formed; this test has to precede the reads
    // of the following bytes.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

// Where the first ill-formed sequence starts, or the size when there is none.
std::size_t firstIllFormed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Plain ASCII, a word at a time: documents are nearly all of it.
        std::uint64_t word;
        if (i + sizeof word <= bytes.size()) {
            // Copied rather than read through a cast pointer, because i can stand at any alignment
            // after a multi-byte sequence.
            std::memcpy(&word, bytes.data() + i, sizeof word);
            // The mask picks the top bit of all eight bytes; a single non-ASCII byte sends the
            // loop to the one-sequence step below, after which whole words are tried again.
            if ((word & 0x8080808080808080ull) == 0) {
                i += sizeof word;
                continue;
            }
        }
        const std::size_t n = utf8SequenceLength(bytes, i);
        if (n == 0) break;
        i += n;
    }
    return i;
}

// Decoding as UTF-8 text: each ill-formed byte becomes U+FFFD. Well-formed text (every real document)
// is returned as it is.
std::string asUtf8Text(std::string bytes) {
    const std::size_t bad = firstIllFormed(bytes);
    if (bad == bytes.size()) return bytes;
    std::string out(bytes, 0, bad);
    // For example, the bytes 41 FF 42 have bad = 1: "A" is copied, FF becomes the three bytes of
    // U+FFFD, and "B" follows, five bytes in all. A trailing E2 82 gives two replacements, one per
    // byte.
    for (std::size_t i = bad; i < bytes.size();) {
        if (std::size_t n = utf8SequenceLength(bytes, i)) {
            out.append(bytes, i, n);
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

bool isWellFormedUtf8(std::string_view bytes) { return firstIllFormed(bytes) == bytes.size(); }

// The plain bytes as decrypted, before they are read as UTF-8 text.
std::optional<std::string> decryptBytes(std::string_view cipherText, std::string_view passPhrase) {
    std::optional<std::vector<std::uint8_t>> whole = qel::Base64::decode(cipherText);
    // Salt and vector take 64 bytes, and the fixed-size spans below rely on them being there.
    // Exactly 64 leaves an empty cipher text for decryptPadded to judge.
    if (!whole || whole->size() < 2 * kBytes) return std::nullopt;
    std::span<const std::uint8_t> all(*whole);
    std::span<const std::uint8_t, kBytes> salt(all.data(), kBytes);
    std::span<const std::uint8_t, kBytes> iv(all.data() + kBytes, kBytes);
    std::optional<std::vector<std::uint8_t>> plain =
        qel::Cbc256::decryptPadded(cipherFor(passPhrase, salt), iv, all.subspan(2 * kBytes));
    if (!plain) return std::nullopt;
    return qel::asText(*plain);
}

}  // namespace

std::array<std::uint8_t, StringCipher::Keysize / 8> StringCipher::Generate256BitsOfRandomEntropy() {
    std::array<std::uint8_t, kBytes> bytes{};
    qel::SecureRandom::fill(bytes);
    return bytes;
}

void StringCipher::shareDerivations(bool on) {
    // Switching off also drops the schedules kept so far, so switching on again starts from an
    // empty table.
    shared().on = on;
    if (!on) shared().schedules.clear();
}

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    const auto salt = Generate256BitsOfRandomEntropy();
    const auto iv = Generate256BitsOfRandomEntropy();
    std::vector<std::uint8_t> cipherText =
        qel::Cbc256::encryptPadded(derive(passPhrase, salt), iv, qel::asBytes(plainText));
    std::vector<std::uint8_t> whole(salt.begin(), salt.end());
    whole.insert(whole.end(), iv.begin(), iv.end());
    whole.insert(whole.end(), cipherText.begin(), cipherText.end());
    return qel::Base64::encode(whole);
}

std::string StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
    return TryDecrypt(cipherText, passPhrase).value_or("");
}

std::optional<std::string> StringCipher::TryDecrypt(std::string_view cipherText, std::string_view passPhrase) {
    std::optional<std::string> plain = decryptBytes(cipherText, passPhrase);
    if (!plain) return std::nullopt;
    return asUtf8Text(std::move(*plain));
}

std::optional<std::string> StringCipher::TryDecryptWellFormed(std::string_view cipherText, std::string_view passPhrase) {
    std::optional<std::string> plain = decryptBytes(cipherText, passPhrase);
    // The test needs the raw bytes: after asUtf8Text every text would pass it.
    if (!plain || !isWellFormedUtf8(*plain)) return std::nullopt;
    return plain;
}

}  // namespace EncryptStringSample
