#pragma once
// The GIF slot of the cross-promotion screens: shows a random cached GIF of a promoted app, opens its
// store page on a tap, and hands over to an icon strip when GIFs are off or not configured. In the GIF
// interstitial scene it also closes that scene.

#include "platform/engine/Component.h"

namespace qel {
class GameObject;
}
class MyGifImage;

class MUni_Gif : public qel::Component {
public:
    MyGifImage* m_uniGifImage = nullptr;
    qel::GameObject* switchAdicon = nullptr;

    void onEnable() override;

    // Buttons.
    void OnGifaddicon();
    // Raises the full-screen close event and unloads the GIF interstitial scene in the background.
    void OnSceneExitbtn();
};
