#pragma once
// The intro shot at the start of a level: shows its objects for `delay` seconds of game time, then
// hides them, starts the objectives and removes itself.

#include <vector>

#include "platform/engine/Component.h"

namespace qel {
class GameObject;
class Transform;
}  // namespace qel

class LevelIntro : public qel::Component {
public:
    qel::Transform* Cam = nullptr;
    std::vector<qel::GameObject*> ToEnable;
    qel::Transform* CamDummie = nullptr;
    bool DontRotate = false;
    float delay = 2.0f;

    void onEnable() override;

private:
    void EndIt();
};
