#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/crypto/Bytes.h"
#include "platform/crypto/Pbkdf2.h"
#include "tests/platform/crypto/CryptoTestData.h"

TEST(Pbkdf2, MatchesPublishedHmacSha1Vectors) {
    struct Case { std::string pass, salt; int iterations; std::size_t length; const char* key; };
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {"password", "salt", 2, 20, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {"password", "salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        // Embedded NULs: the pass phrase is bytes, not a C string.
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(crypto_test::toHex(qel::Pbkdf2::hmacSha1(c.pass, qel::asBytes(c.salt), c.iterations, c.length)), c.key);
    }
}

TEST(Pbkdf2, RejectsBadArguments) {
    const auto salt = qel::asBytes("salt");
    EXPECT_THROW(qel::Pbkdf2::hmacSha1("p", salt, 0, 32), std::invalid_argument);
    EXPECT_THROW(qel::Pbkdf2::hmacSha1("p", salt, -1, 32), std::invalid_argument);
    EXPECT_THROW(qel::Pbkdf2::hmacSha1("p", salt, 1, 0), std::invalid_argument);
    EXPECT_EQ(qel::Pbkdf2::hmacSha1("", salt, 1, 32).size(), 32u);
}
