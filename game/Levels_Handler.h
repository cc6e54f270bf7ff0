#pragma once
// Builds the level chosen by the stored "CurrentLevel" when the play screen loads: environment, level
// content, objective text and sky; shows the number of targets left. Also loads the level's bullets
// into the gun and gives the gun the play screen's empty-weapon rule.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

namespace qel {
class GameObject;
class SniperGun;
class Text;
}  // namespace qel

class GameManager;

class Levels_Handler : public qel::Component {
public:
    GameManager* game = nullptr;
    static Levels_Handler* Inatance;
    std::vector<std::shared_ptr<const qel::Material>> skybox;  // sky slots 0..3
    std::vector<qel::GameObject*> ActiveLevels;                 // slot n-1 holds level n
    qel::Text* textStatment = nullptr;
    qel::Text* textScore = nullptr;
    qel::Text* texttarget = nullptr;  // may be absent
    const qel::AudioClip* clip = nullptr;
    std::vector<qel::GameObject*> Environments;  // environment slots 0..4

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void playSound();

    // The gun's start hook: bullets of levels 1-20 from the table, others keep the configured count.
    static void LoadWeapon(qel::SniperGun& gun);
    // The gun's empty check: fails the level while a kill objective has targets left.
    static void WireEmptyWeapon(qel::SniperGun& gun);

    static void resetStatics();

private:
    static void copySlot(qel::GameObject* slot);
    // The targets' count as last written, so the text is made only when the count changes.
    int shownEnemies_ = 0;
    std::string shownTargets_;
};
