/*
 * Counts one-shot requests and remembers the latest clip, ignoring null.
 */
#include "platform/engine/AudioSource.h"

namespace qel {

void AudioSource::PlayOneShot(const AudioClip* shot) {
    if (!shot) return;
    ++oneShots_;
    last_ = shot;
}

}  // namespace qel
