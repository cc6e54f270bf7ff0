#pragma once
// What a result panel says about the run it ends, filled in when the panel opens: the score, the time
// and bullets left, the coins earned and up to three stars. A won level keeps its best stars in the
// stored setting "LevelStars" + the level number (the level grid shows them) and adds its coins to
// "TotalEarning", the coins the menu counts.
//
// Stars: one for the win, one more with at least a third of the level's time left, a third when no
// bullet missed (every bullet loaded beyond the targets is still there). Coins: 10 per star.

#include <array>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/image/Sprite.h"

namespace qel {
class Image;
class Text;
}  // namespace qel

class LevelResult : public qel::Component {
public:
    bool won = false;
    qel::Text* score = nullptr;
    qel::Text* timeLeft = nullptr;
    qel::Text* bulletsLeft = nullptr;
    qel::Text* coins = nullptr;
    std::array<qel::Image*, 3> stars{};
    std::optional<qel::Sprite> starOn, starOff;

    struct Outcome {
        int stars = 0;
        int coins = 0;
    };
    static Outcome rate(bool won, float timeLeft, float timeLimit, int bulletsLeft, int bulletsLoaded, int targets);
    static std::string starsKey(int level) { return "LevelStars" + std::to_string(level); }
    // The level's best stars so far (0 when never won).
    static int bestStars(int level);

    void onEnable() override;

private:
    bool stored_ = false;
};
