// libcrypto's RAND_bytes for the web build, which links no libcrypto: the browser's cryptographic
// generator (crypto.getRandomValues, behind getentropy). Returns 1 on success, 0 otherwise.
#pragma once

#include <sys/random.h>

#include <algorithm>

inline int RAND_bytes(unsigned char* out, int n) {
    // getentropy fills at most 256 bytes a call.
    for (int at = 0; at < n;) {
        const int chunk = std::min(256, n - at);
        if (getentropy(out + at, static_cast<size_t>(chunk)) != 0) return 0;
        at += chunk;
    }
    return 1;
}
