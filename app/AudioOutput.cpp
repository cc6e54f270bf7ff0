#include "app/AudioOutput.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/AudioMixer.h"
#include "platform/engine/Log.h"

namespace app {

namespace {

// A sound server's socket or a card: without either, opening a device only fills the terminal with the
// sound libraries' complaints. SDL_AUDIODRIVER given, it is tried whatever. A browser always has Web Audio.
bool soundPossible() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    const std::filesystem::path dir(runtime);
    return std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec);
#endif
}

}  // namespace

AudioOutput::AudioOutput() {
    if (!soundPossible()) {
        qel::Log::write("no audio: no sound server or card");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        qel::Log::write(std::string("no audio: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = qel::AudioMixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = [](void* self, Uint8* stream, int bytes) { fill(self, stream, bytes); };
    want.userdata = this;
    // Another rate (a browser's context runs at the device's, often 48 kHz) is SDL's to convert.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) {
        qel::Log::write(std::string("no audio device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    qel::AudioMixer::instance().setOutputOpen(true);
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // its thread is gone before the mixer forgets its voices
    qel::AudioMixer::instance().setOutputOpen(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::setPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOutput::fill(void* self, std::uint8_t* stream, int bytes) {
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    qel::AudioMixer::instance().render(reinterpret_cast<float*>(stream), frames);
    static_cast<AudioOutput*>(self)->frames_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

}  // namespace app
