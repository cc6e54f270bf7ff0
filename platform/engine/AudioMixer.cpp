/*
 * Keeps the playing voices in one list under a mutex. play() appends to it, render() mixes from it
 * and drops finished voices, and stopping, muting or closing the output removes voices early. A
 * voice only points at its clip's samples, so these must outlive it.
 */
#include "platform/engine/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/StaticReset.h"

namespace qel {

AudioMixer& AudioMixer::instance() {
    static AudioMixer m;
    return m;
}

void AudioMixer::setOutputOpen(bool open) {
    std::lock_guard lock(mutex_);
    open_ = open;
    if (!open) voices_.clear();
}

bool AudioMixer::outputOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void AudioMixer::setMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
    if (muted) voices_.clear();
}

bool AudioMixer::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

int AudioMixer::play(const AudioClip& clip, float volume, float pan, bool loop) {
    {
        std::lock_guard lock(mutex_);
        if (!open_ || muted_) return -1;
    }
    const std::vector<float>& samples = clip.samples();  // made outside the lock: it may take a while once
    if (samples.empty()) return -1;
    // Clamping lets NaN through, so a non-finite pan becomes centre and a non-finite volume
    // silence.
    pan = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
    volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 4.0f);
    // Maps pan -1..1 to an angle of 0..pi/2, so the squared gains always add up to volume squared:
    // pan 0 gives both sides about 0.707 of the volume.
    const float angle = (pan + 1) * 0.25f * 3.14159265f;
    std::lock_guard lock(mutex_);
    // Checked again because the output may have closed or been muted while the samples were made.
    if (!open_ || muted_) return -1;
    const int id = next_++;
    voices_.push_back({id, &samples, volume * std::cos(angle), volume * std::sin(angle), loop});
    return id;
}

void AudioMixer::stop(int voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool AudioMixer::playing(int voice) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

std::size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void AudioMixer::render(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    std::lock_guard lock(mutex_);
    if (muted_) return;
    for (Voice& v : voices_) {
        const std::vector<float>& s = *v.samples;
        for (int f = 0; f < frames; ++f) {
            // Tested before each read, so a loop can wrap in mid-buffer; play() refuses empty
            // clips, so sample 0 exists.
            if (v.at >= s.size()) {
                if (!v.loop) break;
                v.at = 0;
            }
            const float x = s[v.at++];
            out[2 * f] += x * v.left;
            out[2 * f + 1] += x * v.right;
        }
    }
    // Drops a one-shot that ended exactly on the last frame now, not a buffer later.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.at >= v.samples->size(); });
    // A soft limit keeps several loud voices from clipping hard.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::tanh(out[i]);
}

void AudioMixer::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

namespace {
void resetMixer() { AudioMixer::instance().stopAll(); }
}  // namespace
// The reset leaves the open and muted settings and the id counter alone, so ids from before it
// match no later voice.
QEL_REGISTER_STATIC_RESET(resetMixer);

}  // namespace qel
