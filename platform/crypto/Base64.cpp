/*
 * Encoding turns each 3 bytes into 4 characters through a 24-bit word, and decoding reverses this
 * with a 256-entry table built at compile time from the same alphabet. Both run a loop over whole
 * groups and treat a shorter last group separately.
 */
#include "platform/crypto/Base64.h"

#include <array>

#include "platform/crypto/Bytes.h"

namespace qel::Base64 {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeValues() {
    std::array<std::int8_t, 256> v{};
    // Filling with -1 marks every byte outside the alphabet, "=" included, as invalid.
    v.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return v;
}

constexpr std::array<std::int8_t, 256> kValues = makeValues();

// A character's value, negative (all high bits set) outside the alphabet.
std::int32_t value(unsigned char c) { return kValues[c]; }

}  // namespace

std::string encode(std::span<const std::uint8_t> bytes) {
    // The size rounds up to whole groups, so 4 bytes give (4 + 2) / 3 * 4 = 8 characters. Filling
    // with "=" puts the padding in place already.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    const std::uint8_t* in = bytes.data();
    char* o = out.data();
    std::size_t n = bytes.size();
    for (; n >= 3; n -= 3, in += 3, o += 4) {
        const std::uint32_t v = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
        // For "Man" the word is 0x4D616E, whose 6-bit parts 19, 22, 5 and 46 give "TWFu".
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
    }
    // One byte left fills two characters, two bytes fill three: "M" gives 19 and 16, so "TQ==".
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
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return std::vector<std::uint8_t>{};
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // The checks above leave at least four characters, so both indexes are in range.
    const int pad = in[size - 1] != '=' ? 0 : in[size - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> out(size / 4 * 3 - static_cast<std::size_t>(pad));
    std::uint8_t* o = out.data();
    // One pass over the whole groups: a character outside the alphabet sets the sign bit of `bad`.
    const std::size_t whole = size / 4 - (pad ? 1 : 0);
    std::int32_t bad = 0;
    for (std::size_t g = 0; g < whole; ++g, in += 4, o += 3) {
        const std::int32_t a = value(in[0]), b = value(in[1]), c = value(in[2]), d = value(in[3]);
        // Errors are gathered and not tested per group; whatever a bad group writes is discarded
        // with the buffer when the test after the loop fails.
        bad |= a | b | c | d;
        const std::uint32_t v = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) | (std::uint32_t(c) << 6) |
                                std::uint32_t(d);
        o[0] = static_cast<std::uint8_t>(v >> 16);
        o[1] = static_cast<std::uint8_t>(v >> 8);
        o[2] = static_cast<std::uint8_t>(v);
    }
    // A "=" anywhere before the last group, or misplaced within an unpadded one, is caught here as
    // well.
    if (bad < 0) return std::nullopt;
    if (pad == 0) return out;
    // The padded last group: its data characters in the alphabet, the bits beyond the data zero.
    const std::int32_t a = value(in[0]), b = value(in[1]), c = pad == 1 ? value(in[2]) : 0;
    if ((a | b | c) < 0) return std::nullopt;
    // Three characters carry 18 bits for 16 of data, two carry 12 for 8, leaving 2 or 4 spare
    // bits. "TQ==" passes because Q is 16, with its low four bits zero; "TR==" is refused because
    // R is 17.
    if (pad == 1 ? (c & 0x03) != 0 : (b & 0x0f) != 0) return std::nullopt;
    const std::uint32_t v = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) | (std::uint32_t(c) << 6);
    o[0] = static_cast<std::uint8_t>(v >> 16);
    if (pad == 1) o[1] = static_cast<std::uint8_t>(v >> 8);
    return out;
}

}  // namespace qel::Base64
