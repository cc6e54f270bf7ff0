#pragma once
// The mission-selection screen: up to three unlocked mission buttons, weather choice, and free battle
// with its 10-second loading screen.

#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

namespace qel {
class GameObject;
}

class MissionSelection : public qel::Component {
public:
    const qel::AudioClip* buttonSound = nullptr;
    qel::GameObject* loading = nullptr;
    qel::GameObject* bg = nullptr;
    qel::GameObject* scroll = nullptr;
    qel::GameObject* btns = nullptr;
    qel::GameObject* missions = nullptr;
    qel::GameObject* freebattle = nullptr;
    std::vector<qel::GameObject*> levelsContent;  // mission buttons
    static std::string levelLoaded;
    int levelOpen = 0;

    void awake() override;
    void update() override;

    void Missions();
    void SelectWeather(int sneneNumber);
    void ChangeScene(const std::string& sceneName);
    void FreeBattle();
    void OnBtnBack();

    static void resetStatics();

private:
    void click();
    void OnLoading1();
    void NextScene();
};
