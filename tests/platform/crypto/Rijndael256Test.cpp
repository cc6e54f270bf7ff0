/*
 * Tests a Rijndael cipher with 32-byte blocks and 32-byte keys, in a portable engine and one using
 * the AES instructions. Each engine is first held to a table of known answers, then to round trips
 * with random keys, including in-place use and re-keying. The last test runs both engines side by
 * side on the same random input, so each serves as the reference for the other.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/crypto/Rijndael256.h"
#include "platform/crypto/SecureRandom.h"
#include "tests/platform/crypto/CryptoTestData.h"

using crypto_test::fromHex;
using crypto_test::toHex;

namespace {

using Block = std::array<std::uint8_t, 32>;
using Engine = qel::Rijndael256::Engine;

// Accepts at most 32 bytes, because the copy runs to the end of the vector; a shorter one leaves
// the rest of the block zero.
Block toBlock(const std::vector<std::uint8_t>& v) {
    Block b{};
    std::copy(v.begin(), v.end(), b.begin());
    return b;
}

class Rijndael256Engines : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (!qel::Rijndael256::available(GetParam())) GTEST_SKIP() << "the AES instructions are not in use here";
    }
};

}  // namespace

TEST_P(Rijndael256Engines, KnownAnswersEncryptAndDecrypt) {
    const auto file = crypto_test::readTsv("rijndael256-ecb-kat.tsv");
    // Without a minimum row count, an empty table would let the loop pass having tested nothing.
    ASSERT_GE(file.rows.size(), 9u);
    for (const auto& row : file.rows) {
        ASSERT_EQ(row.size(), 3u);
        SCOPED_TRACE("key " + row[0] + " plain " + row[1]);
        const Block key = toBlock(fromHex(row[0])), plain = toBlock(fromHex(row[1])), expected = toBlock(fromHex(row[2]));
        qel::Rijndael256 cipher(key, GetParam());
        // Confirms that the cipher runs on the engine asked for, since a silent switch to the
        // other one would leave this one untested.
        ASSERT_EQ(cipher.engine(), GetParam());
        Block out{};
        cipher.encryptBlock(plain, out);
        EXPECT_EQ(toHex({out.begin(), out.end()}), row[2]);
        // Decrypts the table's cipher text, not the output just produced, so an encryption error
        // cannot hide or cause a decryption failure.
        cipher.decryptBlock(expected, out);
        EXPECT_EQ(toHex({out.begin(), out.end()}), row[1]);
    }
}

TEST_P(Rijndael256Engines, InPlaceAndRekeyedRoundTrip) {
    const auto file = crypto_test::readTsv("rijndael256-ecb-kat.tsv");
    const auto& row = file.rows.front();
    // A cipher re-keyed after use must forget its old schedule completely.
    qel::Rijndael256 cipher(toBlock(qel::SecureRandom::bytes(32)), GetParam());
    cipher.setKey(toBlock(fromHex(row[0])));
    Block buf = toBlock(fromHex(row[1]));
    // Input and output are the same buffer, so an engine that wrote output before it had read the
    // whole block would corrupt its own input.
    cipher.encryptBlock(buf, buf);
    EXPECT_EQ(toHex({buf.begin(), buf.end()}), row[2]);
    cipher.decryptBlock(buf, buf);
    EXPECT_EQ(toHex({buf.begin(), buf.end()}), row[1]);

    for (int i = 0; i < 50; ++i) {
        qel::Rijndael256 random(toBlock(qel::SecureRandom::bytes(32)), GetParam());
        const Block plain = toBlock(qel::SecureRandom::bytes(32));
        Block c{}, p{};
        random.encryptBlock(plain, c);
        // A cipher that merely copied its input would pass the round trip; this check catches it.
        EXPECT_NE(c, plain);
        random.decryptBlock(c, p);
        ASSERT_EQ(p, plain);
    }
}

INSTANTIATE_TEST_SUITE_P(, Rijndael256Engines, ::testing::Values(Engine::Portable, Engine::AesNi),
                         [](const auto& info) { return info.param == Engine::Portable ? "Portable" : "AesNi"; });

TEST(Rijndael256, EnginesAgreeOnRandomKeysAndBlocks) {
    if (!qel::Rijndael256::available(Engine::AesNi)) GTEST_SKIP() << "the AES instructions are not in use here";
    // Every byte position of the block is driven through both engines, so a misplaced byte of the
    // wide ShiftRows shows up even where the known answers happen not to reveal it.
    for (int i = 0; i < 200; ++i) {
        const Block key = toBlock(qel::SecureRandom::bytes(32)), plain = toBlock(qel::SecureRandom::bytes(32));
        const qel::Rijndael256 portable(key, Engine::Portable), native(key, Engine::AesNi);
        const qel::Rijndael256 copy = native;  // a copy carries the instruction schedule along
        Block a{}, b{}, back{};
        portable.encryptBlock(plain, a);
        copy.encryptBlock(plain, b);
        ASSERT_EQ(toHex({b.begin(), b.end()}), toHex({a.begin(), a.end()}));
        // Crosses the engines: one decrypts what the other encrypted.
        native.decryptBlock(a, back);
        ASSERT_EQ(back, plain);
        // Any 32 bytes are a valid cipher block, so the plain text also serves as decryption input
        // that neither engine produced.
        portable.decryptBlock(plain, a);
        native.decryptBlock(plain, b);
        ASSERT_EQ(b, a);
    }
}
