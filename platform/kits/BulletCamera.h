#pragma once
// The bullet-camera kit's hit gate: a bullet hit on a target counts as a kill only while the gate is
// open; counting closes it, and the game reopens it (SetCheck) when it is ready for the next one.

namespace qel {

class BulletCamera {
public:
    // Open when the process starts.
    static bool check;
    static void SetCheck(bool open) { check = open; }
    static void resetStatics();
};

}  // namespace qel
