/*
 * Turns the stored level number into a scene: awake looks up the level's table entry and copies
 * the matching slots, then update keeps the target text in step with Objective_Handler. start
 * publishes the instance and onDestroy withdraws it. The weapon functions are static and need no
 * instance; WireEmptyWeapon hands the gun LoadWeapon as its start hook plus two callbacks that
 * look up the live handlers at each call.
 */
#include "game/Levels_Handler.h"

#include <string>

#include "game/Game_Panels.h"
#include "game/LevelTable.h"
#include "game/Objective_Handler.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/StaticReset.h"
#include "platform/kits/SniperGun.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Text.h"

Levels_Handler* Levels_Handler::Inatance = nullptr;

void Levels_Handler::resetStatics() { Inatance = nullptr; }
QEL_REGISTER_STATIC_RESET(Levels_Handler::resetStatics);

namespace {
int environmentFor(int level) {
    if (level >= 1 && level <= 5) return 0;
    if (level >= 6 && level <= 10) return 1;
    if (level >= 11 && level <= 12) return 2;
    if (level >= 14 && level <= 20) return 0;
    if (level >= 21 && level <= 24) return 4;
    return -1;
}
// An index outside the vector yields an empty value, so -1 can stand for no slot and callers need
// only a null check.
template <class T>
T at(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : T{};
}
}  // namespace

void Levels_Handler::copySlot(qel::GameObject* slot) {
    if (!slot) return;
    if (auto* prefab = slot->getComponent<qel::Prefab>()) prefab->instantiate({0, 0, 0}, qel::Quat::identity());
}

void Levels_Handler::awake() {
    const int level = qel::Settings::GetInt("CurrentLevel", 0);
    copySlot(at(Environments, environmentFor(level)));
    auto spec = LevelTable::find(level);
    if (!spec) return;
    qel::GameObject* slot = at(ActiveLevels, spec->content);
    copySlot(slot);
    if (spec->alsoShown && slot) slot->setActive(true);
    if (textStatment) textStatment->text = spec->objective;
    if (auto sky = at(skybox, spec->sky)) qel::RenderSettings::skybox = sky;
}

void Levels_Handler::start() { Inatance = this; }

void Levels_Handler::onDestroy() {
    // Another instance may have taken over the pointer by now; that one must stay.
    if (Inatance == this) Inatance = nullptr;
}

void Levels_Handler::update() {
    if (!texttarget || !Objective_Handler::instance) return;
    const int enemies = Objective_Handler::instance->Enemies;
    // The empty test forces the first write: shownEnemies_ starts at 0, so a first count of 0
    // would otherwise look unchanged.
    if (shownTargets_.empty() || enemies != shownEnemies_) {
        shownEnemies_ = enemies;
        shownTargets_ = std::to_string(enemies);
    }
    if (texttarget->text != shownTargets_) texttarget->text = shownTargets_;
}

void Levels_Handler::playSound() {
    if (auto* source = gameObject().getComponent<qel::AudioSource>()) source->PlayOneShot(clip);
}

void Levels_Handler::LoadWeapon(qel::SniperGun& gun) {
    auto spec = LevelTable::find(qel::Settings::GetInt("CurrentLevel", 0));
    // A negative entry leaves the configured count, while 0 is a real value and loads no bullets.
    if (spec && spec->bullets >= 0) gun.bulletsLoaded = spec->bullets;
}

void Levels_Handler::WireEmptyWeapon(qel::SniperGun& gun) {
    gun.beforeStart = &Levels_Handler::LoadWeapon;
    gun.targetsRemain = [] { return Objective_Handler::instance && Objective_Handler::instance->Enemies != 0; };
    gun.onEmpty = [] {
        if (Game_Panels::instance) Game_Panels::instance->Dia_Failed();
    };
}
