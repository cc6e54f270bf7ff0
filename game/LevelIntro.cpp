/*
 * onEnable shows the objects and schedules EndIt, which hides them before handing over to
 * Objective_Handler. The delay counts game time, so a stopped clock prolongs the intro.
 */
#include "game/LevelIntro.h"

#include "game/Objective_Handler.h"
#include "platform/engine/Engine.h"

void LevelIntro::onEnable() {
    if (CamDummie && DontRotate && Cam) Cam->setRotation(CamDummie->rotation());
    for (qel::GameObject* o : ToEnable) {
        if (o) o->setActive(true);
    }
    invoke("EndIt", delay, [this] { EndIt(); });
}

void LevelIntro::EndIt() {
    for (qel::GameObject* o : ToEnable) {
        if (o) o->setActive(false);
    }
    if (Objective_Handler::instance) Objective_Handler::instance->InitObjeiveMech();
    qel::engine().destroy(*this);
}
