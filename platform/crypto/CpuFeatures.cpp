/*
 * Reads the processor's feature bits with cpuid on first use and serves both queries from that one
 * cached result.
 */
#include "platform/crypto/CpuFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace qel::CpuFeatures {
namespace {

struct Flags {
    bool sha = false, aes = false;
};

Flags read() {
    Flags f;
#if defined(__x86_64__) || defined(__i386__)
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return f;
    const bool ssse3 = c & bit_SSSE3, sse41 = c & bit_SSE4_1;
    f.aes = ssse3 && sse41 && (c & bit_AES);
    // __cpuid_count does not check the leaf itself, so leaf 7 is read only when the processor
    // reports it.
    if (__get_cpuid_max(0, nullptr) >= 7) {
        __cpuid_count(7, 0, a, b, c, d);
        f.sha = ssse3 && sse41 && (b & bit_SHA);
    }
#endif
    return f;
}

const Flags& flags() {
    static const Flags f = read();
    return f;
}

}  // namespace

bool shaExtensions() { return flags().sha; }
bool aesNi() { return flags().aes; }

}  // namespace qel::CpuFeatures
