#pragma once
// The game's sounds, made by our own synthesis the first time a host with an audio output plays them:
// "Shot", "TargetBreak" (a hit), "EmptyGun", "ButtonClick", "Tick" (the last seconds of a countdown),
// the "LevelComplete" and "LevelFail" jingles, and the quiet loops "MenuLoop" and "LevelMusic".
// Clips live for the process; a name without a recipe is a clip that plays nothing.

#include <string_view>

#include "platform/engine/AudioClip.h"

namespace scenes {

class Sounds {
public:
    static const qel::AudioClip* clip(std::string_view name);
};

}  // namespace scenes
