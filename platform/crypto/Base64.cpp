#include "platform/crypto/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

#include "platform/crypto/Bytes.h"

namespace qel::Base64 {
namespace {

// OpenSSL takes int lengths, so large inputs go through in chunks (multiples of 3 bytes / 4 chars).
constexpr std::size_t kEncodeChunk = 3u << 20;
constexpr std::size_t kDecodeChunk = 4u << 20;

constexpr std::array<std::int8_t, 256> makeValues() {
    std::array<std::int8_t, 256> v{};
    v.fill(-1);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) v[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return v;
}

constexpr std::array<std::int8_t, 256> kValues = makeValues();

int value(char c) { return kValues[static_cast<unsigned char>(c)]; }

// Number of "=" at the end, or -1 when the text is not canonical Base64.
int validate(std::string_view text) {
    if (text.size() % 4 != 0) return -1;
    if (text.empty()) return 0;
    int pad = 0;
    if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t dataChars = text.size() - static_cast<std::size_t>(pad);
    for (std::size_t i = 0; i < dataChars; ++i) {
        if (value(text[i]) < 0) return -1;
    }
    // The bits of the last character that fall beyond the data must be zero.
    const int last = value(text[dataChars - 1]);
    if (pad == 1 && (last & 0x03) != 0) return -1;
    if (pad == 2 && (last & 0x0f) != 0) return -1;
    return pad;
}

}  // namespace

std::string encode(std::span<const std::uint8_t> bytes) {
    const std::size_t outLen = (bytes.size() + 2) / 3 * 4;
    std::string out(outLen + 1, '\0');  // EVP_EncodeBlock writes a terminating NUL
    std::size_t in = 0, at = 0;
    while (in < bytes.size()) {
        const std::size_t n = std::min(kEncodeChunk, bytes.size() - in);
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + at), bytes.data() + in,
                                            static_cast<int>(n));
        at += static_cast<std::size_t>(written);
        in += n;
    }
    out.resize(outLen);
    return out;
}

std::string encode(std::string_view bytes) { return encode(asBytes(bytes)); }

std::optional<std::vector<std::uint8_t>> decode(std::string_view text) {
    const int pad = validate(text);
    if (pad < 0) return std::nullopt;
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    std::size_t in = 0, at = 0;
    while (in < text.size()) {
        const std::size_t n = std::min(kDecodeChunk, text.size() - in);
        const int got = EVP_DecodeBlock(out.data() + at, reinterpret_cast<const unsigned char*>(text.data() + in),
                                        static_cast<int>(n));
        if (got < 0 || static_cast<std::size_t>(got) != n / 4 * 3) return std::nullopt;
        at += static_cast<std::size_t>(got);
        in += n;
    }
    // EVP_DecodeBlock counts the padded positions as zero bytes.
    out.resize(out.size() - static_cast<std::size_t>(pad));
    return out;
}

}  // namespace qel::Base64
