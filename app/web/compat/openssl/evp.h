// The two Base64 block functions of libcrypto that platform/crypto/Base64.cpp calls, for the web build,
// which links no libcrypto. Same contract: encode writes 4 characters per 3 bytes (padded) and a NUL and
// returns the characters written; decode takes whole groups of 4, counts "=" as zero bytes and returns
// the bytes written, or -1 on a character outside the alphabet. Base64.cpp validates the text first.
#pragma once

#include <cstdint>

inline int EVP_EncodeBlock(unsigned char* out, const unsigned char* in, int n) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    int at = 0;
    for (int i = 0; i < n; i += 3) {
        const std::uint32_t b0 = in[i], b1 = i + 1 < n ? in[i + 1] : 0, b2 = i + 2 < n ? in[i + 2] : 0;
        const std::uint32_t v = b0 << 16 | b1 << 8 | b2;
        out[at++] = static_cast<unsigned char>(alphabet[v >> 18 & 63]);
        out[at++] = static_cast<unsigned char>(alphabet[v >> 12 & 63]);
        out[at++] = static_cast<unsigned char>(i + 1 < n ? alphabet[v >> 6 & 63] : '=');
        out[at++] = static_cast<unsigned char>(i + 2 < n ? alphabet[v & 63] : '=');
    }
    out[at] = 0;
    return at;
}

inline int EVP_DecodeBlock(unsigned char* out, const unsigned char* in, int n) {
    auto value = [](unsigned char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        if (c == '=') return 0;
        return -1;
    };
    if (n % 4 != 0) return -1;
    int at = 0;
    for (int i = 0; i < n; i += 4) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const int d = value(in[i + k]);
            if (d < 0) return -1;
            v = v << 6 | static_cast<std::uint32_t>(d);
        }
        out[at++] = static_cast<unsigned char>(v >> 16);
        out[at++] = static_cast<unsigned char>(v >> 8);
        out[at++] = static_cast<unsigned char>(v);
    }
    return at;
}
