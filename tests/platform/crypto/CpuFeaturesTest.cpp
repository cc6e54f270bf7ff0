#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/crypto/CpuFeatures.h"
#include "platform/crypto/Rijndael256.h"
#include "platform/crypto/Sha1.h"

namespace {

// What the processor has, without any limit.
struct Processor {
    bool sha, aes;
};
Processor processor() {
    qel::CpuFeatures::limitTo("sha,aes");
    const Processor p{qel::CpuFeatures::shaExtensions(), qel::CpuFeatures::aesNi()};
    qel::CpuFeatures::limitTo(std::nullopt);
    return p;
}

}  // namespace

#if (defined(__x86_64__) || defined(__i386__)) && !defined(__clang__)
TEST(CpuFeatures, AgreeWithTheCompilersOwnDetection) {
    const bool shuffles = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1");
    const Processor p = processor();
    EXPECT_EQ(p.sha, shuffles && __builtin_cpu_supports("sha"));
    EXPECT_EQ(p.aes, shuffles && __builtin_cpu_supports("aes"));
}
#endif

TEST(CpuFeatures, TheLimitKeepsOnlyTheNamedFeaturesTheProcessorHas) {
    const Processor p = processor();
    struct Case {
        const char* words;
        bool sha, aes;
        const char* inUse;  // when the processor has both
    };
    const Case cases[] = {
        {"none", false, false, "none"},
        {"sha", p.sha, false, "sha"},
        {"aes", false, p.aes, "aes"},
        {" aes , sha ", p.sha, p.aes, "sha,aes"},
        {"", p.sha, p.aes, "sha,aes"},
        {"avx512,none", false, false, "none"},  // an unknown word is ignored
    };
    for (const Case& c : cases) {
        qel::CpuFeatures::limitTo(c.words);
        EXPECT_EQ(qel::CpuFeatures::shaExtensions(), c.sha) << c.words;
        EXPECT_EQ(qel::CpuFeatures::aesNi(), c.aes) << c.words;
        if (p.sha && p.aes) {
            EXPECT_EQ(qel::CpuFeatures::inUse(), c.inUse) << c.words;
        }
    }
    // The primitives follow: nothing but the portable code under "none".
    qel::CpuFeatures::limitTo("none");
    EXPECT_EQ(qel::Sha1::best(), qel::Sha1::Engine::Portable);
    EXPECT_EQ(qel::Rijndael256::best(), qel::Rijndael256::Engine::Portable);
    EXPECT_FALSE(qel::Rijndael256::available(qel::Rijndael256::Engine::AesNi));
    qel::CpuFeatures::limitTo(std::nullopt);
    const char* env = std::getenv("QEL_CPU_FEATURES");
    if (env && std::string_view(env) == "none") {
        EXPECT_EQ(qel::CpuFeatures::inUse(), "none") << "the environment's limit is back";
    }
}
