#pragma once
// The first-person kit's heads-up display: the weapon overlay flag (scope and crosshair drawn over
// the view), its game-over state, and the reports it passes on (the P key, read each frame while the
// display is active, and the player's death).

#include <functional>

#include "platform/engine/Component.h"

namespace qel {

class HeadsUpDisplay : public Component {
public:
    // Shared by every weapon of the run; the play screen hides it whenever a panel opens.
    static bool showOverlay;

    std::function<void()> onPauseKey;
    std::function<void()> onDeath;

    void update() override;

    void PausePressed() {
        if (onPauseKey) onPauseKey();
    }
    void ReportDeath() {
        if (onDeath) onDeath();
    }
    void SetGameOver() { gameOver_ = true; }
    bool gameOver() const { return gameOver_; }

    static void resetStatics();

private:
    bool gameOver_ = false;
};

}  // namespace qel
