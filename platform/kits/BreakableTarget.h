#pragma once
// A fruit or bottle that breaks on the first bullet: it reports one kill and disappears. Later hits on
// the pieces report nothing.

#include <functional>

#include "platform/kits/Hittable.h"

namespace qel {

class BreakableTarget : public Hittable {
public:
    // Called once, when the target breaks.
    std::function<void()> onBroken;
    // What breaking it brings on the score, for the view to show where it broke (0: nothing shown).
    int points = 0;

    void onShot(const ShotInfo& shot) override;
    void Break();
    bool broken() const { return broken_; }

private:
    bool broken_ = false;
};

}  // namespace qel
