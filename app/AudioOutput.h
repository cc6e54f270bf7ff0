#pragma once
// The game's sound through SDL's audio device: the mixer (qel::AudioMixer) is rendered in SDL's audio
// callback, on SDL's audio thread in the window and in the page's Web Audio processing (SDL's
// Emscripten backend) in the browser. Without a device (no sound server or card, no Web Audio) the game
// runs silent. The mixer starts voices only while one is open.

#include <atomic>
#include <cstdint>

namespace app {

class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool open() const { return device_ != 0; }
    // Silence while the app is paused (a hidden page), the voices held where they are.
    void setPaused(bool paused);
    // Stereo frames handed to the device so far (what a test reads to know the sound runs).
    std::uint64_t framesRendered() const { return frames_.load(std::memory_order_relaxed); }

private:
    static void fill(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    std::atomic<std::uint64_t> frames_{0};  // written on the audio thread
};

}  // namespace app
