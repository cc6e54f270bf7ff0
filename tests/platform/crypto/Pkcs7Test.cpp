/*
 * Checks PKCS#7 padding for blocks of 32 bytes. pad appends n bytes of value n, unpad checks and
 * removes them in place, and unpaddedSize only reports the length that would remain. For malformed
 * data unpaddedSize gives no value, while unpad returns false and leaves the buffer as it was.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Pkcs7.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The tail overwrites the end of the buffer, so size includes it and must not be smaller than the
// tail.
Bytes withTail(std::size_t size, std::initializer_list<std::uint8_t> tail) {
    Bytes b(size, 0x55);
    std::copy(tail.begin(), tail.end(), b.end() - static_cast<std::ptrdiff_t>(tail.size()));
    return b;
}

}  // namespace

TEST(Pkcs7, PadsToTheNextWholeBlock) {
    struct Case { std::size_t size, padded; };
    for (const Case c : {Case{0, 32}, Case{1, 32}, Case{31, 32}, Case{32, 64}, Case{33, 64}}) {
        Bytes b(c.size, 0x55);
        qel::Pkcs7::pad(b, 32);
        ASSERT_EQ(b.size(), c.padded);
        const auto n = static_cast<std::uint8_t>(c.padded - c.size);
        // Bytes(n, n) is n copies of the value n: size 33 gets 31 bytes of 31, and size 32 gets a
        // whole block of 32s.
        EXPECT_EQ(Bytes(b.begin() + static_cast<std::ptrdiff_t>(c.size), b.end()), Bytes(n, n));
        ASSERT_TRUE(qel::Pkcs7::unpad(b, 32));
        EXPECT_EQ(b, Bytes(c.size, 0x55));
    }
}

TEST(Pkcs7, AcceptsTheExtremePaddingLengths) {
    EXPECT_EQ(qel::Pkcs7::unpaddedSize(withTail(32, {1}), 32), 31u);
    EXPECT_EQ(qel::Pkcs7::unpaddedSize(Bytes(32, 32), 32), 0u);
    EXPECT_EQ(qel::Pkcs7::unpaddedSize(withTail(64, {0x20}), 32), std::nullopt);  // only one 0x20
}

TEST(Pkcs7, RejectsMalformedPadding) {
    struct Case { const char* what; Bytes data; };
    const Case cases[] = {
        {"empty", {}},
        {"not whole blocks", Bytes(31, 1)},
        {"zero pad byte", withTail(32, {0})},
        {"pad longer than a block", Bytes(64, 33)},
        {"pad bytes disagree", withTail(32, {3, 4, 4, 4})},
        {"first of 32 pad bytes wrong", [] { Bytes b(32, 32); b[0] = 31; return b; }()},
        {"pad 0xff", withTail(32, {0xff})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last byte tells how many bytes must match: {3, 4, 4, 4} ends in 4, but the fourth
        // byte from the end is 3.
        EXPECT_EQ(qel::Pkcs7::unpaddedSize(c.data, 32), std::nullopt);
        Bytes copy = c.data;
        EXPECT_FALSE(qel::Pkcs7::unpad(copy, 32));
        EXPECT_EQ(copy, c.data);
    }
}
