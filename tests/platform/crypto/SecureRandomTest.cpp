/*
 * Checks the length, freshness and full coverage of the secure random source.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/crypto/SecureRandom.h"

TEST(SecureRandom, FillsWithFreshBytesEachCall) {
    std::set<std::vector<std::uint8_t>> seen;
    for (int i = 0; i < 20; ++i) {
        const auto b = qel::SecureRandom::bytes(32);
        ASSERT_EQ(b.size(), 32u);
        EXPECT_TRUE(seen.insert(b).second);
    }
    EXPECT_TRUE(qel::SecureRandom::bytes(0).empty());

    // fill writes the whole span, not just a prefix.
    std::vector<std::uint8_t> big(4096, 0);
    qel::SecureRandom::fill(big);
    // Single zeros are legitimate random bytes, so only an all-zero tail of 64 counts as
    // unwritten.
    EXPECT_NE(std::count(big.end() - 64, big.end(), 0), 64);
}
