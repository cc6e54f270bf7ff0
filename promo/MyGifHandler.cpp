#include "promo/MyGifHandler.h"

#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"

MyGifHandler* MyGifHandler::instance = nullptr;
QEL_REGISTER_STATIC_RESET(MyGifHandler::resetStatics);

void MyGifHandler::awake() {
    instance = this;
    qel::engine().dontDestroyOnLoad(gameObject());
}

void MyGifHandler::onDestroy() {
    if (instance == this) instance = nullptr;
}
