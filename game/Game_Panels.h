#pragma once
// The panels of the play screen and its result dialogs: pause, success, rate-us, failure, time's up and
// commercial break. The first result of a run (success or failure) is final.

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

namespace qel {
class GameObject;
}

class Game_Panels : public qel::Component {
public:
    static Game_Panels* instance;
    // The player has just tapped a rate button: the next commercial break requests no interstitial.
    static bool rateUsFlag;
    qel::GameObject* successPanel = nullptr;
    qel::GameObject* RateusPanel = nullptr;
    qel::GameObject* failedPanel = nullptr;
    qel::GameObject* pausedPanel = nullptr;
    qel::GameObject* GameControls = nullptr;  // may be absent
    qel::GameObject* commercialpanel = nullptr;
    // A result dialog has been shown in this level run.
    static bool isGameOver;
    qel::GameObject* PauseBtn = nullptr;
    qel::GameObject* mobileControls = nullptr;
    const qel::AudioClip* lvlComplete = nullptr;
    const qel::AudioClip* lvlFail = nullptr;
    const qel::AudioClip* buttonSound = nullptr;
    qel::GameObject* RccCanvas = nullptr;
    bool diaCalled = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void Dia_Paused();
    void Dia_Resume();
    void Dia_Success();
    void Dia_Failed();
    void Dia_TimesUp();
    void Dia_CommercialBreak();
    void ShowAdd();
    void Btn_Next();
    void Btn_Restart();
    void Btn_Main();
    void Btn_Resume();
    void Rateus_btn();
    void Later_btn();
    void resetLevel();

    void ClearUI();
    void ShowUI();

    static void resetStatics();

private:
    void click();
    void CompletePanel_Active();
    void hideGameControls();
};
