#pragma once
// Plays clips on an object: one-shots and a looping main clip (level music), through the audio mixer
// at the source's volume and panned by where the object is seen from the camera tagged "MainCamera".
// A headless run hears nothing (the mixer has no output); the source keeps what it was asked to play
// so that screens can be checked.

#include <cstddef>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace qel {

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    float volume = 1;

    // A missing clip plays nothing.
    void PlayOneShot(const AudioClip* shot);
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }

    std::size_t oneShotCount() const { return oneShots_; }
    const AudioClip* lastOneShot() const { return last_; }

    // A one-shot heard from a point of the world.
    static void PlayClipAtPoint(const AudioClip* shot, Vec3 point, float volume = 1);
    // Left -1 to right 1, as the main camera sees the point (0 without a camera).
    static float panOf(Vec3 point);

    void onDisable() override;

private:
    bool playing_ = false;
    int voice_ = -1;
    std::size_t oneShots_ = 0;
    const AudioClip* last_ = nullptr;
};

}  // namespace qel
