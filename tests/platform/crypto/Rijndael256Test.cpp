#include <gtest/gtest.h>

#include <array>

#include "platform/crypto/Rijndael256.h"
#include "platform/crypto/SecureRandom.h"
#include "tests/platform/crypto/CryptoTestData.h"

using crypto_test::fromHex;
using crypto_test::toHex;

namespace {

using Block = std::array<std::uint8_t, 32>;

Block toBlock(const std::vector<std::uint8_t>& v) {
    Block b{};
    std::copy(v.begin(), v.end(), b.begin());
    return b;
}

}  // namespace

TEST(Rijndael256, KnownAnswersEncryptAndDecrypt) {
    const auto file = crypto_test::readTsv("rijndael256-ecb-kat.tsv");
    ASSERT_GE(file.rows.size(), 9u);
    for (const auto& row : file.rows) {
        ASSERT_EQ(row.size(), 3u);
        SCOPED_TRACE("key " + row[0] + " plain " + row[1]);
        const Block key = toBlock(fromHex(row[0])), plain = toBlock(fromHex(row[1])), expected = toBlock(fromHex(row[2]));
        qel::Rijndael256 cipher(key);
        Block out{};
        cipher.encryptBlock(plain, out);
        EXPECT_EQ(toHex({out.begin(), out.end()}), row[2]);
        cipher.decryptBlock(expected, out);
        EXPECT_EQ(toHex({out.begin(), out.end()}), row[1]);
    }
}

TEST(Rijndael256, InPlaceAndRekeyedRoundTrip) {
    const auto file = crypto_test::readTsv("rijndael256-ecb-kat.tsv");
    const auto& row = file.rows.front();
    // A cipher re-keyed after use must forget its old schedule completely.
    qel::Rijndael256 cipher(toBlock(qel::SecureRandom::bytes(32)));
    cipher.setKey(toBlock(fromHex(row[0])));
    Block buf = toBlock(fromHex(row[1]));
    cipher.encryptBlock(buf, buf);
    EXPECT_EQ(toHex({buf.begin(), buf.end()}), row[2]);
    cipher.decryptBlock(buf, buf);
    EXPECT_EQ(toHex({buf.begin(), buf.end()}), row[1]);

    for (int i = 0; i < 50; ++i) {
        qel::Rijndael256 random(toBlock(qel::SecureRandom::bytes(32)));
        const Block plain = toBlock(qel::SecureRandom::bytes(32));
        Block c{}, p{};
        random.encryptBlock(plain, c);
        EXPECT_NE(c, plain);
        random.decryptBlock(c, p);
        ASSERT_EQ(p, plain);
    }
}
