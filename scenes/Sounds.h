#pragma once
// The game's sounds, made by our own synthesis the first time a host with an audio output plays them:
// "Shot", "TargetBreak" (a hit), "EmptyGun", "ButtonClick", "Tick" (the last seconds of a countdown),
// the "LevelComplete" and "LevelFail" jingles, and the quiet loops "MenuLoop" and "LevelMusic".
// The clips are the process's clips of those names (AudioClip::named); install() gives them their
// recipes. A name without a recipe is a clip that plays nothing.

#include <string_view>

#include "platform/engine/AudioClip.h"

namespace scenes {

class Sounds {
public:
    static void install();
    static const qel::AudioClip* clip(std::string_view name);
};

}  // namespace scenes
