#pragma once
// Plays clips on an object: one-shots and a looping main clip (level music). Nothing is heard in the
// headless runs; the source keeps what it was asked to play so that screens can be checked.

#include <cstddef>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

namespace qel {

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;

    // A missing clip plays nothing.
    void PlayOneShot(const AudioClip* shot);
    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

    std::size_t oneShotCount() const { return oneShots_; }
    const AudioClip* lastOneShot() const { return last_; }

private:
    bool playing_ = false;
    std::size_t oneShots_ = 0;
    const AudioClip* last_ = nullptr;
};

}  // namespace qel
