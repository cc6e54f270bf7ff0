#include "game/FinalShotCamera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void FinalShotCamera::onEnable() {
    if (startFrom) {
        transform().setPosition(startFrom->position());
        transform().setRotation(startFrom->rotation());
    }
    // The view shows it as slow motion for as long.
    qel::RenderSettings::showSlowMotion(duration);
    startRoutine(shot());
}

qel::Routine FinalShotCamera::shot() {
    co_await qel::WaitForSecondsRealtime{duration};
    // Only the slow motion is undone; a pause or a result dialog meanwhile keeps its own time scale.
    if (qel::Time::timeScale() > 0 && qel::Time::timeScale() < 1) qel::Time::setTimeScale(1);
}
