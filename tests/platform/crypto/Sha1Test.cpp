/*
 * Checks SHA-1 against published digests and against OpenSSL, for a portable engine and one using
 * the SHA extensions. Messages go through both the one-shot digest and the incremental hasher,
 * which must agree however the input is split. The final test goes below both and compares the raw
 * block compressors directly, without padding or buffering.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "platform/crypto/Bytes.h"
#include "platform/crypto/Sha1.h"
#include "tests/platform/crypto/CryptoTestData.h"

using crypto_test::toHex;
using qel::Sha1::Engine;

namespace {

std::string hex(const qel::Sha1::Digest& d) { return toHex({d.begin(), d.end()}); }

// Reference digest as hex, so it compares directly with the output of hex(); a failure throws
// instead of returning the zero-filled buffer.
std::string openSslSha1(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out(20);
    unsigned len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &len, EVP_sha1(), nullptr) != 1) throw std::runtime_error("EVP_Digest");
    return toHex(out);
}

class Sha1Engines : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (!qel::Sha1::available(GetParam())) GTEST_SKIP() << "the SHA extensions are not in use here";
    }
};

}  // namespace

TEST_P(Sha1Engines, MatchesPublishedDigests) {
    struct Case { std::string message; const char* digest; };
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        // 56 bytes: the length no longer fits the first block, padding spills into a second one.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digest);
        // The million-byte message is exactly 15625 blocks of 64, so its padding takes up a block
        // of its own.
        EXPECT_EQ(hex(qel::Sha1::digest(qel::asBytes(c.message), GetParam())), c.digest);
    }
}

TEST_P(Sha1Engines, AgreesWithOpenSslAcrossBlockBoundariesAndSplitUpdates) {
    std::mt19937 rng(20);
    // Padding needs 9 bytes, so 55 bytes still fit one block and 56 need two; running through
    // every length to 200 meets that step again at 119/120 and 183/184.
    for (std::size_t n = 0; n <= 200; ++n) {
        std::vector<std::uint8_t> bytes(n);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        SCOPED_TRACE(n);
        const std::string expected = openSslSha1(bytes);
        ASSERT_EQ(hex(qel::Sha1::digest(bytes, GetParam())), expected);

        // The same bytes in three pieces of random sizes: buffered tails, whole blocks and empty updates.
        qel::Sha1::Hasher h(GetParam());
        // Picks cuts with 0 <= a <= b <= n. For n = 10 and a = 4, b is 4 plus a draw of 0 to 6,
        // giving pieces of 4, b - 4 and 10 - b bytes.
        const std::size_t a = n ? rng() % (n + 1) : 0, b = a + (n - a ? rng() % (n - a + 1) : 0);
        const std::span<const std::uint8_t> all(bytes);
        h.update(all.subspan(0, a));
        h.update(all.subspan(a, b - a));
        h.update(all.subspan(b));
        ASSERT_EQ(hex(h.finish()), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(, Sha1Engines, ::testing::Values(Engine::Portable, Engine::ShaExtensions),
                         [](const auto& info) { return info.param == Engine::Portable ? "Portable" : "ShaExtensions"; });

TEST(Sha1, EnginesAgreeOnManyBlocksInOneCall) {
    if (!qel::Sha1::available(Engine::ShaExtensions)) GTEST_SKIP() << "the SHA extensions are not in use here";
    std::mt19937 rng(7);
    std::vector<std::uint8_t> blocks(64 * 37);
    for (auto& b : blocks) b = static_cast<std::uint8_t>(rng());
    // Both runs start from the same state, and each block's result feeds the next, so an error in
    // any of the 37 blocks carries through to the final comparison.
    qel::Sha1::State portable = qel::Sha1::kInitialState, native = qel::Sha1::kInitialState;
    qel::Sha1::compressor(Engine::Portable)(portable, blocks.data(), 37);
    qel::Sha1::compressor(Engine::ShaExtensions)(native, blocks.data(), 37);
    EXPECT_EQ(native, portable);
}
