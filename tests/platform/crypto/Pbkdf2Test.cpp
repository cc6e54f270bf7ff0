/*
 * Checks the PBKDF2-HMAC-SHA1 key derivation in two ways, once per SHA-1 engine: against fixed
 * vectors with known keys, and against OpenSSL on pseudo-random inputs. The parameterised fixture
 * hands each test an engine, which the test passes as the last argument of the derivation. A
 * separate plain test leaves that argument out and covers the argument limits.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <stdexcept>

#include "platform/crypto/Bytes.h"
#include "platform/crypto/Pbkdf2.h"
#include "tests/platform/crypto/CryptoTestData.h"

using crypto_test::toHex;
using qel::Sha1::Engine;

namespace {

class Pbkdf2Engines : public ::testing::TestWithParam<Engine> {
protected:
    // A skip raised in SetUp keeps the test body from running, so an engine that is not available
    // is never asked to derive anything.
    void SetUp() override {
        if (!qel::Sha1::available(GetParam())) GTEST_SKIP() << "the SHA extensions are not in use here";
    }
};

// Reference derivation for the random comparison. Inputs there stay at or below 200 bytes, so the
// casts to int lose nothing; a failed call throws rather than handing back a zero-filled key to
// compare with.
std::vector<std::uint8_t> openSsl(const std::string& pass, const std::vector<std::uint8_t>& salt, int iterations,
                                  std::size_t length) {
    std::vector<std::uint8_t> out(length);
    if (PKCS5_PBKDF2_HMAC_SHA1(pass.data(), static_cast<int>(pass.size()), salt.data(), static_cast<int>(salt.size()),
                               iterations, static_cast<int>(length), out.data()) != 1) {
        throw std::runtime_error("PKCS5_PBKDF2_HMAC_SHA1 failed");
    }
    return out;
}

}  // namespace

TEST_P(Pbkdf2Engines, MatchesPublishedHmacSha1Vectors) {
    struct Case { std::string pass, salt; int iterations; std::size_t length; const char* key; };
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        // Embedded NULs: the pass phrase is bytes, not a C string.
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // SHA-1 yields 20 bytes a block, so the 25-byte case needs two blocks and keeps 5 bytes of
        // the second, while the 16-byte case cuts the first one short.
        EXPECT_EQ(toHex(qel::Pbkdf2::hmacSha1(c.pass, qel::asBytes(c.salt), c.iterations, c.length, GetParam())), c.key);
    }
}

TEST_P(Pbkdf2Engines, AgreesWithOpenSslOnRandomInputs) {
    // Pass phrases and salts of 0..200 bytes cross the 64-byte HMAC key limit (longer keys are hashed
    // first) and the salt's block boundaries; lengths up to 100 bytes cover a partial last block and
    // an odd number of output blocks.
    std::mt19937 rng(2898);
    // Draws from the shared generator, whose fixed seed gives both engines the same sequence of
    // inputs and makes a failure repeatable.
    const auto bytes = [&rng](std::size_t n) {
        std::vector<std::uint8_t> v(n);
        for (auto& b : v) b = static_cast<std::uint8_t>(rng());
        return v;
    };
    for (int i = 0; i < 120; ++i) {
        // The first three rounds force pass phrases of 63, 64 and 65 bytes, just below, at and
        // above the key limit, instead of leaving those lengths to chance.
        const std::string pass = qel::asText(bytes(i < 3 ? 63 + i : rng() % 201));
        const std::vector<std::uint8_t> salt = bytes(rng() % 201);
        const int iterations = 1 + static_cast<int>(rng() % 2000);
        const std::size_t length = 1 + rng() % 100;
        SCOPED_TRACE("pass " + std::to_string(pass.size()) + " salt " + std::to_string(salt.size()) + " iterations " +
                     std::to_string(iterations) + " length " + std::to_string(length));
        ASSERT_EQ(qel::Pbkdf2::hmacSha1(pass, salt, iterations, length, GetParam()),
                  openSsl(pass, salt, iterations, length));
    }
}

INSTANTIATE_TEST_SUITE_P(, Pbkdf2Engines, ::testing::Values(Engine::Portable, Engine::ShaExtensions),
                         [](const auto& info) { return info.param == Engine::Portable ? "Portable" : "ShaExtensions"; });

TEST(Pbkdf2, RejectsBadArguments) {
    const auto salt = qel::asBytes("salt");
    EXPECT_THROW(qel::Pbkdf2::hmacSha1("p", salt, 0, 32), std::invalid_argument);
    EXPECT_THROW(qel::Pbkdf2::hmacSha1("p", salt, -1, 32), std::invalid_argument);
    EXPECT_THROW(qel::Pbkdf2::hmacSha1("p", salt, 1, 0), std::invalid_argument);
    // The smallest accepted count and an empty pass phrase are valid input; 32 bytes also take
    // more than one 20-byte block.
    EXPECT_EQ(qel::Pbkdf2::hmacSha1("", salt, 1, 32).size(), 32u);
}
