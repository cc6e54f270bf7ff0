#pragma once
// The voices the audio sources play, mixed into stereo for an output: each voice a clip at a volume and
// a pan (-1 left, 1 right; equal-power), once or looping. Only while an output is open (the window's
// audio device, or a test that renders the mix into a buffer) do plays start voices: a headless run
// keeps none. Muted (the game's sound switch), the mix is silence and no voice starts.
//
//   qel::AudioMixer& m = qel::AudioMixer::instance();
//   m.setOutputOpen(true);                         // a device pulls render() from now on
//   int v = m.play(clip, 0.8f, -0.3f, false);
//   m.render(buffer, 735);                         // 735 stereo frames: interleaved L, R
//
// play, stop and the settings run on the main thread, render on the output's thread.

#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/engine/AudioClip.h"

namespace qel {

class AudioMixer {
public:
    static constexpr int kRate = 44100;

    static AudioMixer& instance();

    void setOutputOpen(bool open);
    bool outputOpen() const;
    void setMuted(bool muted);
    bool muted() const;

    // A voice id, or -1 when nothing plays (no output, muted, a clip without samples).
    int play(const AudioClip& clip, float volume, float pan, bool loop);
    void stop(int voice);
    bool playing(int voice) const;
    std::size_t voiceCount() const;
    // Mixes the next `frames` stereo frames into `out` (2 floats each), overwriting it.
    void render(float* out, int frames);
    // Every voice stops (a new app run).
    void stopAll();

private:
    struct Voice {
        int id;
        const std::vector<float>* samples;
        float left, right;
        bool loop;
        std::size_t at = 0;
    };
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    int next_ = 1;
    bool open_ = false;
    bool muted_ = false;
};

}  // namespace qel
