/*
 * Compares the reported SHA and AES support with GCC's own check, on x86 only; both features also
 * require SSSE3 and SSE4.1.
 */
#include <gtest/gtest.h>

#include "platform/crypto/CpuFeatures.h"

#if (defined(__x86_64__) || defined(__i386__)) && !defined(__clang__)
TEST(CpuFeatures, AgreeWithTheCompilersOwnDetection) {
    const bool shuffles = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1");
    EXPECT_EQ(qel::CpuFeatures::shaExtensions(), shuffles && __builtin_cpu_supports("sha"));
    EXPECT_EQ(qel::CpuFeatures::aesNi(), shuffles && __builtin_cpu_supports("aes"));
}
#endif
