#pragma once
// The buttons of the main menu: play, feedback, more apps, and the exit dialog.

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

namespace qel {
class GameObject;
}

class Main_Script : public qel::Component {
public:
    qel::GameObject* dialogexit = nullptr;
    qel::GameObject* play = nullptr;
    qel::GameObject* feedback = nullptr;
    qel::GameObject* exitbt = nullptr;
    const qel::AudioClip* buttonSound = nullptr;

    void Play();
    void Continue();
    void FeedBack();
    void moreapps();
    void Exit();
    void ButtonYes();
    void ButtonNo();

private:
    void click();
    void menuButtons(bool on);
};
