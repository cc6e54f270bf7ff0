#pragma once
// The game's own icons, drawn once per process by code (PixelCanvas): result stars, the level grid's
// lock, the heads-up display's clock, target, bullet and score marks, coins and the sound switch.
// Each is a square picture with a transparent ground; widgets show it as a sprite. Range is the loading
// screens' picture of the shooting range (16:9).

#include <optional>

#include "platform/image/Sprite.h"

namespace scenes {

class Icons {
public:
    enum class Kind { StarOn, StarOff, Lock, Clock, Target, Bullet, Score, Coin, SoundOn, SoundOff, Stick, Crosshair, Emblem, Planet, Spinner, Range };
    static const std::optional<qel::Sprite>& sprite(Kind kind);
};

}  // namespace scenes
