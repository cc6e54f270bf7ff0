#pragma once
// The level-selection screen: unlocks the level buttons up to the stored "LevelOpen", and after a level
// button runs a 10-second loading screen before the play screen opens.

#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

namespace qel {
class GameObject;
class Slider;
class Text;
class Transform;
}  // namespace qel

class LevelSel_script : public qel::Component {
public:
    qel::GameObject* back = nullptr;
    qel::GameObject* button_back = nullptr;
    qel::GameObject* loading = nullptr;
    qel::GameObject* SoundObj = nullptr;
    const qel::AudioClip* buttonSound = nullptr;
    int levelOpen = 0;
    qel::Slider* loadingSlider = nullptr;
    float LoadingCircleSpeed = 300;
    bool useTimeScale = false;
    qel::Transform* LoadingCircle = nullptr;
    qel::Transform* LoadingCircle1 = nullptr;
    qel::Transform* LoadingCircle2 = nullptr;
    static bool loadcheck;
    std::vector<qel::GameObject*> levelsContent;  // child 1 of each is its lock
    static std::string levelLoaded;
    qel::Text* LoadingText = nullptr;

    void start() override;
    void update() override;

    void ChangeScene(const std::string& sceneName);
    void setGlobalIndex(int temp);
    void OnBtnBack();
    // Missions: the mission selection, the next screen in the build order.
    void OnBtnMissions();

    static void resetStatics();

private:
    void OnLoading();
    void waiting();
};
