#pragma once
// The flow of one level run on the play screen: the start gate behind Play, the on-screen buttons, the
// delayed entries through which the objectives and the countdown end a run, and the alternative-ad hooks.

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace qel {
class GameObject;
}

class Game_Script : public qel::Component {
public:
    static Game_Script* instance;
    qel::GameObject* PlayButton = nullptr;
    qel::GameObject* AttemptImage = nullptr;
    qel::GameObject* CAdd = nullptr;
    const qel::AudioClip* buttonSound = nullptr;
    bool GamePlayed = false;
    int addcall = 0;
    // The touch controls return after a commercial break only while this is active in the scene.
    qel::GameObject* obj1 = nullptr;
    bool restart = false;
    qel::GameObject* ContinueBtn = nullptr;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void StartGame();
    void OnTapPause();
    void OnTapResume();
    void OnTapRestart();
    void OnTapMain();
    void OnTapNext();
    void OnSuccessAfter();
    void OnSuccessAfter(bool NoNext);
    void OnFailAfter(float time);
    void OnFail();
    void OnSuccess();
    void OnRated();
    void OnLater();
    void HideAttempts();
    void closeCAdds();
    void ShowAltAdds();
    void ShowAltAddsAfter();

    static void resetStatics();

private:
    qel::Routine intro();
    void StratGameAfterIntro();
    void StartTheGamePlay();
    void OnSuccessRate() {}
    void click();
};
