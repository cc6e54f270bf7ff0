#include "inhouse/FuLLInster_ImageSaver.h"

#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"

FuLLInster_ImageSaver* FuLLInster_ImageSaver::instance = nullptr;
QEL_REGISTER_STATIC_RESET(FuLLInster_ImageSaver::resetStatics);

void FuLLInster_ImageSaver::awake() {
    instance = this;
    qel::engine().dontDestroyOnLoad(gameObject());
}

void FuLLInster_ImageSaver::start() {
    is_firstAvailable = false;
    is_iterationdone = false;
}

void FuLLInster_ImageSaver::onDestroy() {
    if (instance == this) instance = nullptr;
}
