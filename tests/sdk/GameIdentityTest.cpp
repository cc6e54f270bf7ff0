// The game's identity as the SDK keeps it (qel::ads::setIdentity): refused where it would break file names
// or the cipher's key, and kept over app runs, since it is a setting of the game's build.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/android/Platform.h"
#include "qel/ads/Ads.h"
#include "sdk/AGameUtils.h"
#include "sdk/GameIdentity.h"
#include "sdk/StringCipher.h"
#include "tests/support/EngineHarness.h"

namespace {

// Checks that a refused identity leaves the package name alone and that an accepted one survives a
// new run. The fixture copies the current identity when it is constructed, before the test body
// can change it, and each test then goes through qel::ads::setIdentity and reads the result back
// from the SDK's own holders.
class GameIdentityTest : public ::testing::Test {
protected:
    // The identity outlives newRun(), so without this a test's values would leak into later tests
    // of the same process.
    void TearDown() override {
        GameIdentity::setGameId(gameId_);
        GameIdentity::setPassPhrase(passPhrase_);
        qel::Platform::setApplicationIdentifier(packageName_);
    }

    qeltest::EngineHarness harness;

private:
    const std::string gameId_ = GameIdentity::gameId();
    const std::string passPhrase_ = GameIdentity::passPhrase();
    const std::string packageName_ = qel::Platform::applicationIdentifier();
};

TEST_F(GameIdentityTest, AWrongPrefixOrPassPhraseIsRefusedNamingTheFieldAndChangesNothing) {
    const struct {
        qel::ads::Identity identity;
        const char* field;
    } cases[] = {
        {{"BLN 1", "com.example.balloons", ""}, "gameId"},
        {{"../BLN1", "com.example.balloons", ""}, "gameId"},
        {{"BLN1", "com.example.balloons", "short"}, "passPhrase"},
        {{"BLN1", "com.example.balloons", "Balloons2Pass!!!"}, "passPhrase"},
        {{"BLN1", "com.example.balloons", "Balloons2Passphrase"}, "passPhrase"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identity.gameId + " / " + c.identity.passPhrase);
        try {
            qel::ads::setIdentity(c.identity);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
        // The package name is valid in every case, so finding it stored would mean a refused call
        // had been applied in part.
        EXPECT_NE(qel::Platform::applicationIdentifier(), "com.example.balloons");
    }
}

TEST_F(GameIdentityTest, TheGamesPassPhraseOpensItsTextsInEveryLaterRunAndEmptyMeansTheSdkBuilds) {
    // Read before setIdentity replaces it, for the comparison at the end.
    const std::string sdkBuilds = GameIdentity::passPhrase();
    qel::ads::setIdentity({"BLN1", "com.example.balloons", "Balloons2Pass0rd"});
    harness.newRun();
    EXPECT_EQ(GameIdentity::gameId(), "BLN1");
    EXPECT_EQ(AGameUtils::PACKAGE_NAME, "com.example.balloons");
    // Encrypting with the literal makes the decryption below succeed only if Cipher_Passwords took
    // up the game's pass phrase.
    const std::string text = EncryptStringSample::StringCipher::Encrypt("<IDs/>", "Balloons2Pass0rd");
    EXPECT_EQ(EncryptStringSample::StringCipher::Decrypt(text, AGameUtils::Cipher_Passwords), "<IDs/>");

    // Empty must bring back the SDK build's pass phrase, not keep the one set above.
    qel::ads::setIdentity({"BLN1", "com.example.balloons", ""});
    harness.newRun();
    EXPECT_EQ(AGameUtils::Cipher_Passwords, sdkBuilds);
}

}  // namespace
