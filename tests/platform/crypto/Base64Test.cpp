#include <gtest/gtest.h>

#include <openssl/evp.h>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Bytes.h"
#include "platform/crypto/SecureRandom.h"

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    struct Case { const char* plain; const char* encoded; };
    // The lengths cover each remainder modulo 3: one byte left over ends in two pads, two bytes in
    // one pad, none in no pad. Empty input is valid both ways.
    for (const Case c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                         Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(qel::Base64::encode(std::string_view(c.plain)), c.encoded);
        const auto decoded = qel::Base64::decode(c.encoded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(qel::asText(*decoded), c.plain);
    }
}

TEST(Base64, UsesThePlusSlashAlphabetAndKeepsEveryByte) {
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
    const std::string text = qel::Base64::encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(qel::Base64::decode(text), all);
    // The bits of fb ff split into 62, 63 and, after two zero bits are added, 60, which are
    // written '+', '/' and '8'; one pad fills the group.
    EXPECT_EQ(qel::Base64::encode(std::vector<std::uint8_t>{0xfb, 0xff}), "+/8=");
    EXPECT_EQ(qel::Base64::decode("AA=="), std::vector<std::uint8_t>{0});
}

TEST(Base64, LargeInputsRoundTripAcrossInternalChunks) {
    // Lengths around the encoder's and decoder's internal chunk sizes (3 MiB of bytes, 4 MiB of text).
    for (std::size_t n : {std::size_t{3} << 20, (std::size_t{3} << 20) + 1, (std::size_t{6} << 20) + 2}) {
        // The three sizes leave 0, 1 and 2 bytes modulo 3, so each form of padding also occurs
        // after full chunks.
        SCOPED_TRACE(n);
        const auto bytes = qel::SecureRandom::bytes(n);
        const std::string text = qel::Base64::encode(bytes);
        // Every started group of three bytes gives four characters: 4 bytes would give (4 + 2) / 3
        // * 4 = 8.
        ASSERT_EQ(text.size(), (n + 2) / 3 * 4);
        // Would catch a string terminator or an unfilled stretch left between chunks.
        EXPECT_EQ(text.find('\0'), std::string::npos);
        EXPECT_EQ(qel::Base64::decode(text), bytes);
    }
}

TEST(Base64, RejectsEverythingButCanonicalText) {
    struct Case { const char* what; std::string text; };
    const Case cases[] = {
        {"one char", "Z"},
        {"length 2 without padding", "Zg"},
        {"length 3 without padding", "Zm8"},
        {"length 5", "Zm9vY"},
        {"leading space", " Zm9v"},
        {"trailing newline", "Zm9v\n"},
        {"line break inside", "Zm9v\nYmFy"},
        {"inner space", "Zm 9v"},
        {"tab", "Zm9v\tYmFy"},
        {"url-safe minus", "-_8="},
        {"url-safe underscore", "Zm9_"},
        {"dot", "Zm9."},
        {"non-ascii byte", "Zm9\xc3"},
        {"NUL inside", std::string("Zm\0v", 4)},
        {"three pads", "Z==="},
        {"four pads", "===="},
        {"pad in the middle", "Zg==Zm9v"},
        {"pad then data", "Zm=v"},
        {"single pad before data quad", "Zm8=Zm9v"},
        {"non-zero trailing bits, one pad", "Zm9="},
        {"non-zero trailing bits, two pads", "Zh=="},
        {"pad missing a char", "Zg="},
        {"extra pad", "Zg==="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With its spare bits ignored, "Zh==" would decode to "f" just as "Zg==" does; refusing it
        // keeps a single text for each byte string.
        EXPECT_EQ(qel::Base64::decode(c.text), std::nullopt);
    }
}

// OpenSSL's coder as the reference, over every remainder of the length and all byte values.
TEST(Base64, AgreesWithOpenSsl) {
    for (std::size_t n = 0; n < 200; ++n) {
        const auto bytes = qel::SecureRandom::bytes(n);
        std::string reference((n + 2) / 3 * 4 + 1, '\0');
        reference.resize(static_cast<std::size_t>(
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(reference.data()), bytes.data(), static_cast<int>(n))));
        ASSERT_EQ(qel::Base64::encode(bytes), reference) << n;
        ASSERT_EQ(qel::Base64::decode(reference), bytes) << n;
    }
}
