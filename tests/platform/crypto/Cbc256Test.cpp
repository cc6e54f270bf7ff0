/*
 * Checks CBC chaining over 32-byte blocks, with and without padding, using one cipher object for
 * both directions. The raw calls write into an output buffer that must be as long as the input,
 * and return false if the sizes do not fit. The padded calls return a new buffer, and decryption
 * gives no value when the length or the padding is wrong. The IV is passed to each call, and the
 * tests use the same one to encrypt and decrypt.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/crypto/Cbc256.h"
#include "platform/crypto/SecureRandom.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class Cbc256Test : public ::testing::Test {
protected:
    // Gives 32 consecutive byte values, so key (00 to 1f) and IV (a0 to bf) are the same in each
    // run and share no byte.
    static std::array<std::uint8_t, 32> counting(std::uint8_t from) {
        std::array<std::uint8_t, 32> a{};
        for (int i = 0; i < 32; ++i) a[i] = static_cast<std::uint8_t>(from + i);
        return a;
    }
    std::array<std::uint8_t, 32> key = counting(0), iv = counting(0xa0);
    // Must stay below key: members are initialised in order of declaration, and the cipher is
    // built from key.
    qel::Rijndael256 cipher{key};
};

}  // namespace

TEST_F(Cbc256Test, ChainsEachBlockIntoTheNext) {
    const Bytes plain(96, 0x41);  // three identical blocks
    Bytes out(plain.size());
    ASSERT_TRUE(qel::Cbc256::encrypt(cipher, iv, plain, out));

    std::array<std::uint8_t, 32> expect{};
    // In CBC the first output block is the cipher applied to plain text XOR IV, which is rebuilt
    // here by hand.
    for (int i = 0; i < 32; ++i) expect[i] = static_cast<std::uint8_t>(plain[i] ^ iv[i]);
    cipher.encryptBlock(expect, expect);
    EXPECT_TRUE(std::equal(expect.begin(), expect.end(), out.begin()));
    // The second block is mixed with the first output block instead of the IV, so equal plain text
    // must not give equal output.
    EXPECT_FALSE(std::equal(out.begin(), out.begin() + 32, out.begin() + 32));

    Bytes back(out.size());
    ASSERT_TRUE(qel::Cbc256::decrypt(cipher, iv, out, back));
    EXPECT_EQ(back, plain);
}

TEST_F(Cbc256Test, InPlaceMatchesSeparateBuffers) {
    const Bytes plain = qel::SecureRandom::bytes(32 * 5);
    Bytes separate(plain.size());
    ASSERT_TRUE(qel::Cbc256::encrypt(cipher, iv, plain, separate));

    Bytes buf = plain;
    ASSERT_TRUE(qel::Cbc256::encrypt(cipher, iv, buf, buf));
    EXPECT_EQ(buf, separate);
    // Each cipher block is also needed to decrypt the block after it, so an in-place decrypt must
    // not lose it by overwriting it too early.
    ASSERT_TRUE(qel::Cbc256::decrypt(cipher, iv, buf, buf));
    EXPECT_EQ(buf, plain);
}

TEST_F(Cbc256Test, RejectsPartialBlocksAndMismatchedOutput) {
    struct Case { std::size_t in, out; };
    for (const Case c : {Case{31, 31}, Case{33, 33}, Case{32, 31}, Case{32, 64}, Case{1, 1}}) {
        SCOPED_TRACE(std::to_string(c.in) + " -> " + std::to_string(c.out));
        const Bytes in(c.in, 7);
        Bytes out(c.out, 0xee);
        EXPECT_FALSE(qel::Cbc256::encrypt(cipher, iv, in, out));
        EXPECT_FALSE(qel::Cbc256::decrypt(cipher, iv, in, out));
        // The 0xee fill shows that a refused call leaves the output untouched.
        EXPECT_EQ(out, Bytes(c.out, 0xee));
    }
    Bytes none;
    // Zero blocks count as whole blocks, so empty input succeeds.
    EXPECT_TRUE(qel::Cbc256::encrypt(cipher, iv, none, none));
}

TEST_F(Cbc256Test, PaddedRoundTripAtBlockBoundaries) {
    for (std::size_t n : {0u, 1u, 31u, 32u, 33u, 64u, 1000u}) {
        SCOPED_TRACE(n);
        const Bytes plain = qel::SecureRandom::bytes(n);
        const Bytes enc = qel::Cbc256::encryptPadded(cipher, iv, plain);
        // At least one padding byte is added, so 31 bytes give 32, while 32 bytes give 64.
        EXPECT_EQ(enc.size(), (n / 32 + 1) * 32);
        const auto dec = qel::Cbc256::decryptPadded(cipher, iv, enc);
        ASSERT_TRUE(dec);
        EXPECT_EQ(*dec, plain);
    }
}

TEST_F(Cbc256Test, PaddedDecryptRejectsBadInput) {
    // Even empty plain text encrypts to one whole block, so empty cipher text is not a valid
    // message.
    EXPECT_FALSE(qel::Cbc256::decryptPadded(cipher, iv, Bytes{}));
    EXPECT_FALSE(qel::Cbc256::decryptPadded(cipher, iv, Bytes(31, 1)));
    EXPECT_FALSE(qel::Cbc256::decryptPadded(cipher, iv, Bytes(65, 1)));

    // Whole blocks whose plain text ends in a zero byte: the padding check must refuse them.
    Bytes zeros(64, 0);
    ASSERT_TRUE(qel::Cbc256::encrypt(cipher, iv, zeros, zeros));
    EXPECT_FALSE(qel::Cbc256::decryptPadded(cipher, iv, zeros));
}
