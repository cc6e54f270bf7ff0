// The encrypted-text format end to end over the platform pieces: Base64(salt || iv || CBC cipher text),
// key from PBKDF2-HMAC-SHA1 of the pass phrase, PKCS#7 to 32 bytes.
#include <gtest/gtest.h>

#include <span>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Bytes.h"
#include "platform/crypto/Cbc256.h"
#include "platform/crypto/Pbkdf2.h"
#include "tests/platform/crypto/CryptoTestData.h"

using crypto_test::fromHex;
using crypto_test::toHex;

namespace {

constexpr int kIterations = 1000;

qel::Rijndael256 keyFor(const std::string& pass, std::span<const std::uint8_t> salt) {
    const auto key = qel::Pbkdf2::hmacSha1(pass, salt, kIterations, 32);
    return qel::Rijndael256(std::span<const std::uint8_t, 32>(key.data(), 32));
}

class TextCipherVectors : public ::testing::Test {
protected:
    crypto_test::TsvFile file = crypto_test::readTsv("text-cipher-vectors.tsv");
    std::string pass = crypto_test::headerValue(file, "pass phrase (UTF-8) = ");
};

}  // namespace

TEST_F(TextCipherVectors, HeaderKeyIsDerivedFromThePassPhrase) {
    ASSERT_FALSE(file.rows.empty());
    const auto salt = fromHex(file.rows.front()[0]);
    EXPECT_EQ(toHex(qel::Pbkdf2::hmacSha1(pass, salt, kIterations, 32)),
              crypto_test::headerValue(file, "derived key for this salt: "));
}

TEST_F(TextCipherVectors, DecryptAndReEncryptEveryLine) {
    ASSERT_GE(file.rows.size(), 5u);
    for (const auto& row : file.rows) {
        ASSERT_EQ(row.size(), 4u);
        SCOPED_TRACE(row[3]);
        const auto salt = fromHex(row[0]), iv = fromHex(row[1]), plain = fromHex(row[2]);

        const auto whole = qel::Base64::decode(row[3]);
        ASSERT_TRUE(whole);
        ASSERT_GE(whole->size(), 64u);
        const std::span<const std::uint8_t> bytes(*whole);
        EXPECT_EQ(toHex({bytes.begin(), bytes.begin() + 32}), row[0]);
        EXPECT_EQ(toHex({bytes.begin() + 32, bytes.begin() + 64}), row[1]);

        const auto cipher = keyFor(pass, bytes.first(32));
        const auto decrypted =
            qel::Cbc256::decryptPadded(cipher, bytes.subspan(32).first<32>(), bytes.subspan(64));
        ASSERT_TRUE(decrypted);
        EXPECT_EQ(*decrypted, plain);

        std::vector<std::uint8_t> out(salt);
        out.insert(out.end(), iv.begin(), iv.end());
        const auto body = qel::Cbc256::encryptPadded(cipher, std::span<const std::uint8_t, 32>(iv.data(), 32), plain);
        out.insert(out.end(), body.begin(), body.end());
        EXPECT_EQ(qel::Base64::encode(out), row[3]);
    }
}

TEST_F(TextCipherVectors, WrongPassPhraseFailsThePaddingCheck) {
    // With a wrong key the last block decrypts to noise; PKCS#7 must reject it. A 1-in-256 chance
    // exists that noise ends in 0x01, so try a few phrases and require most of them to fail.
    int rejected = 0, tried = 0;
    for (const auto& row : file.rows) {
        const auto whole = *qel::Base64::decode(row[3]);
        const std::span<const std::uint8_t> bytes(whole);
        for (const char* wrong : {"Qx7kLm2Pz9Rt4Vw2", "", "qx7kLm2Pz9Rt4Vw1"}) {
            const auto cipher = keyFor(wrong, bytes.first(32));
            ++tried;
            if (!qel::Cbc256::decryptPadded(cipher, bytes.subspan(32).first<32>(), bytes.subspan(64))) ++rejected;
        }
    }
    EXPECT_GE(rejected, tried - 1);
}

TEST_F(TextCipherVectors, NonAsciiTextIsCarriedAsUtf8Bytes) {
    // The last vector's plain text is UTF-8 with accents, a dash and CJK; std::string holds it byte for byte.
    const auto& row = file.rows.back();
    const auto plain = fromHex(row[2]);
    EXPECT_EQ(qel::asText(plain), "h\u00e9llo w\u00f6rld \u2014 \u65e5\u672c");
    const std::string text = qel::asText(plain);
    const auto back = qel::asBytes(text);
    EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.end()), plain);
}
