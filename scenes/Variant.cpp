#include "scenes/Variant.h"

#include "platform/android/Platform.h"
#include "sdk/GameIdentity.h"

namespace scenes {

void installVariant() {
    GameIdentity::setGameId(QEL_GAME_ID);
    qel::Platform::setApplicationIdentifier(QEL_PACKAGE_NAME);
}

}  // namespace scenes
