#include "scenes/Variant.h"

#include "qel/ads/Ads.h"

namespace scenes {

void installVariant() {
    // The SDK build's pass phrase: the build encrypts the variant's texts with the same setting.
    qel::ads::setIdentity({.gameId = QEL_GAME_ID, .packageName = QEL_PACKAGE_NAME, .passPhrase = ""});
}

}  // namespace scenes
