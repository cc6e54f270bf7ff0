#include "sdk/GameIdentity.h"

#include <stdexcept>

#include "platform/android/Platform.h"
#include "qel/ads/Ads.h"
#include "sdk/CipherSettings.h"

namespace {

std::string& storedGameId() {
    static std::string id;
    return id;
}

std::string& storedPassPhrase() {
    static std::string phrase = QEL_CIPHER_PASSWORDS;
    return phrase;
}

bool lettersAndDigits(const std::string& text, bool underscore) {
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (underscore && c == '_');
        if (!ok) return false;
    }
    return true;
}

}  // namespace

const std::string& GameIdentity::gameId() { return storedGameId(); }
void GameIdentity::setGameId(std::string id) { storedGameId() = std::move(id); }
const std::string& GameIdentity::passPhrase() { return storedPassPhrase(); }
void GameIdentity::setPassPhrase(std::string phrase) { storedPassPhrase() = std::move(phrase); }

namespace qel::ads {

void setIdentity(const Identity& identity) {
    // The same rules as the build's settings of the game variant: file names and the cipher's key size.
    if (!lettersAndDigits(identity.gameId, true))
        throw std::invalid_argument("qel::ads::Identity::gameId '" + identity.gameId + "': letters, digits and _ only");
    if (!identity.passPhrase.empty() && (identity.passPhrase.size() != 16 || !lettersAndDigits(identity.passPhrase, false)))
        throw std::invalid_argument("qel::ads::Identity::passPhrase: 16 ASCII letters and digits");
    GameIdentity::setGameId(identity.gameId);
    GameIdentity::setPassPhrase(identity.passPhrase.empty() ? QEL_CIPHER_PASSWORDS : identity.passPhrase);
    qel::Platform::setApplicationIdentifier(identity.packageName);
}

}  // namespace qel::ads
