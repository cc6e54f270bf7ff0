// The string cipher against the reference vectors, round trips and texts it must refuse.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/crypto/Base64.h"
#include "sdk/AGameUtils.h"
#include "sdk/StringCipher.h"

using EncryptStringSample::StringCipher;

namespace {

struct Vector {
    std::string plain;
    std::string encrypted;
};

// Reads two digits per byte: "4162" gives "Ab". An odd last digit is dropped, and the i + 1 form
// keeps an empty string from underflowing the unsigned size.
std::string fromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Each row holds salt, vector, plain text in hex and encrypted text, separated by tabs. The first
// two are read just to get past them, because decryption takes both from the encrypted text. A
// file that cannot be opened yields an empty list, not an error.
std::vector<Vector> referenceVectors() {
    std::ifstream file(QEL_TESTDATA_DIR "/sdk/text-cipher-vectors.tsv");
    std::vector<Vector> vectors;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string salt, iv, plain, encrypted;
        std::getline(fields, salt, '\t');
        std::getline(fields, iv, '\t');
        std::getline(fields, plain, '\t');
        std::getline(fields, encrypted, '\t');
        // A lone dash stands for the empty plain text.
        vectors.push_back({plain == "-" ? "" : fromHex(plain), encrypted});
    }
    return vectors;
}

TEST(StringCipher, DecryptsTheReferenceVectorsWithTheBuildPassPhrase) {
    const auto vectors = referenceVectors();
    // Without this count an unreadable file would leave the loop with nothing to check and the
    // test would pass.
    ASSERT_EQ(vectors.size(), 5u);
    for (const Vector& v : vectors) EXPECT_EQ(StringCipher::Decrypt(v.encrypted, AGameUtils::Cipher_Passwords), v.plain);
}

TEST(StringCipher, RoundTripsWithFreshSaltAndVector) {
    // Lengths 31, 32 and 33 lie on either side of the 32-byte block; the others cover empty,
    // multi-byte and markup text.
    const std::string texts[] = {"", "a", std::string(31, 'x'), std::string(32, 'y'), std::string(33, 'z'),
                                 "h\xC3\xA9llo w\xC3\xB6rld \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC",
                                 "<Config><IDs AdmobBanner=\"x\"/></Config>"};
    for (const std::string& text : texts) {
        const std::string a = StringCipher::Encrypt(text, "pass phrase");
        const std::string b = StringCipher::Encrypt(text, "pass phrase");
        // Salt and vector are drawn anew per call, so equal inputs must not give equal outputs.
        EXPECT_NE(a, b);
        EXPECT_EQ(StringCipher::Decrypt(a, "pass phrase"), text);
        auto bytes = qel::Base64::decode(a);
        ASSERT_TRUE(bytes);
        // Padding adds at least one byte, so a full block gains another: 31 bytes give 64 + 32 =
        // 96, while 32 bytes give 64 + 64 = 128.
        EXPECT_EQ(bytes->size(), 64 + (text.size() / 32 + 1) * 32) << "salt, vector, padded blocks";
    }
}

TEST(StringCipher, FailuresOfEveryKindGiveTheEmptyText) {
    // A fixed text: with a fresh salt a wrong pass phrase yields a valid padding once in 256 tries.
    const std::string good = referenceVectors().at(1).encrypted;
    const std::string right(AGameUtils::Cipher_Passwords);
    // Shows that the untouched text decrypts to something; otherwise the empty results below would
    // prove nothing.
    ASSERT_FALSE(StringCipher::Decrypt(good, right).empty());
    const auto bytes = *qel::Base64::decode(good);
    // Encodes the first n bytes again, so the Base64 stays valid and the length alone is wrong.
    // The minimum keeps the span inside the buffer.
    const auto cut = [&](std::size_t n) {
        return qel::Base64::encode(std::span<const std::uint8_t>(bytes.data(), std::min(n, bytes.size())));
    };
    struct Case {
        const char* what;
        std::string text;
        std::string pass;
    };
    // The line break goes in after 20 characters, five whole Base64 groups, with the rest
    // unchanged. The cuts leave 63 bytes, one short of salt and vector; 64, with no cipher block;
    // and 95, whose 31 cipher bytes are one short of a block.
    const Case cases[] = {
        {"wrong pass phrase", good, "wrong"},
        {"not Base64", "this is not base64!", right},
        {"line break inside", good.substr(0, 20) + "\n" + good.substr(20), right},
        {"empty", "", right},
        {"shorter than 64 bytes", cut(63), right},
        {"salt and vector only", cut(64), right},
        {"not whole blocks", cut(64 + 31), right},
    };
    for (const Case& c : cases) {
        // Decrypt turns a failure into the empty text, which looks like a decrypted empty text;
        // TryDecrypt keeps the two apart by returning no value.
        EXPECT_EQ(StringCipher::Decrypt(c.text, c.pass), "") << c.what;
        EXPECT_FALSE(StringCipher::TryDecrypt(c.text, c.pass).has_value()) << c.what;
    }
    EXPECT_EQ(StringCipher::TryDecrypt(StringCipher::Encrypt("", "p"), "p"), "") << "an empty text is no failure";
}

// Each byte of an ill-formed sequence becomes U+FFFD: overlong forms, surrogates and code points above
// U+10FFFF included; the shortest well-formed sequences at each boundary pass through.
TEST(StringCipher, BytesThatAreNotUtf8DecodeAsReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"ok\xFF\xC3", "ok" + r + r},
        {"\xC0\x80", r + r},
        {"\xC1\xBF", r + r},
        {"\xE0\x9F\x80", r + r + r},
        {"\xED\xA0\x80", r + r + r},
        {"\xF0\x8F\x80\x80", r + r + r + r},
        {"\xF4\x90\x80\x80", r + r + r + r},
        {"\xF5\x80\x80\x80", r + r + r + r},
        {"\xC2\x80|\xE0\xA0\x80|\xED\x9F\xBF|\xF0\x90\x80\x80|\xF4\x8F\xBF\xBF",
         "\xC2\x80|\xE0\xA0\x80|\xED\x9F\xBF|\xF0\x90\x80\x80|\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        const std::string encrypted = StringCipher::Encrypt(c.bytes, "p");
        EXPECT_EQ(StringCipher::Decrypt(encrypted, "p"), c.text) << ::testing::PrintToString(c.bytes);
        // The strict form refuses what the plain one replaces.
        EXPECT_EQ(StringCipher::TryDecryptWellFormed(encrypted, "p").has_value(), c.bytes == c.text)
            << ::testing::PrintToString(c.bytes);
    }
    EXPECT_EQ(StringCipher::TryDecryptWellFormed(StringCipher::Encrypt("", "p"), "p"), "");

    // ASCII is checked a word at a time: a bad byte at any place of either word is found.
    for (std::size_t at = 0; at < 16; ++at) {
        std::string bytes(16, 'a');
        bytes[at] = '\xFF';
        const std::string encrypted = StringCipher::Encrypt(bytes, "p");
        EXPECT_FALSE(StringCipher::TryDecryptWellFormed(encrypted, "p")) << at;
        EXPECT_EQ(StringCipher::Decrypt(encrypted, "p"), std::string(at, 'a') + r + std::string(15 - at, 'a')) << at;
    }
}

}  // namespace

namespace {

// With derivations shared, every text still decrypts to what it did, under its own salt and pass phrase.
TEST(StringCipher, SharedDerivationsChangeNoResult) {
    const std::string a = StringCipher::Encrypt("first", "pass-one");
    const std::string b = StringCipher::Encrypt("second", "pass-one");
    StringCipher::shareDerivations(true);
    // Later rounds can meet derivations kept from the first, and alternating two salts under one
    // pass phrase would expose a mix-up. The wrong pass phrase is checked with "not equal" because
    // its padding may happen to be valid and yield garbage.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(StringCipher::TryDecrypt(a, "pass-one"), "first");
        EXPECT_EQ(StringCipher::TryDecrypt(b, "pass-one"), "second");
        // Another pass phrase over the same salt derives another key.
        EXPECT_NE(StringCipher::TryDecrypt(a, "pass-two"), std::optional<std::string>("first"));
    }
    // Fresh encryptions while sharing are still fresh and still decrypt.
    const std::string c = StringCipher::Encrypt("third", "pass-one");
    EXPECT_NE(c, StringCipher::Encrypt("third", "pass-one"));
    EXPECT_EQ(StringCipher::Decrypt(c, "pass-one"), "third");
    // The switch is static and would carry over into later tests. The checks above are EXPECTs,
    // which do not leave the test early, so a failed one still gets here.
    StringCipher::shareDerivations(false);
}

}  // namespace
