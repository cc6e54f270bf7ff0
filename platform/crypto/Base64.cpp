#include "platform/crypto/Base64.h"

#include <array>

#include "platform/crypto/Bytes.h"

namespace qel::Base64 {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeValues() {
    std::array<std::int8_t, 256> v{};
    v.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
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
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    const std::uint8_t* in = bytes.data();
    char* o = out.data();
    std::size_t n = bytes.size();
    for (; n >= 3; n -= 3, in += 3, o += 4) {
        const std::uint32_t v = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
    }
    if (n > 0) {
        const std::uint32_t v = (std::uint32_t{in[0]} << 16) | (n == 2 ? std::uint32_t{in[1]} << 8 : 0);
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        if (n == 2) o[2] = kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::string encode(std::string_view bytes) { return encode(asBytes(bytes)); }

std::optional<std::vector<std::uint8_t>> decode(std::string_view text) {
    const int pad = validate(text);
    if (pad < 0) return std::nullopt;
    std::vector<std::uint8_t> out(text.size() / 4 * 3 - static_cast<std::size_t>(pad));
    // validate() has checked every character, so the values are all in range.
    std::size_t at = 0;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const std::uint32_t v = (std::uint32_t(value(text[i])) << 18) | (std::uint32_t(value(text[i + 1])) << 12) |
                                (text[i + 2] == '=' ? 0 : std::uint32_t(value(text[i + 2])) << 6) |
                                (text[i + 3] == '=' ? 0 : std::uint32_t(value(text[i + 3])));
        out[at++] = static_cast<std::uint8_t>(v >> 16);
        if (at < out.size()) out[at++] = static_cast<std::uint8_t>(v >> 8);
        if (at < out.size()) out[at++] = static_cast<std::uint8_t>(v);
    }
    return out;
}

}  // namespace qel::Base64
