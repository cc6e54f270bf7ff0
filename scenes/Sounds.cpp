/*
 * Computes effects, jingles and loops sample by sample, as float vectors at the mixer's rate.
 * Small helpers supply a zeroed buffer, filtered noise and sine tones, and the generators mix
 * these under envelopes. recipe() maps a name to its generator, and install() hands the generators
 * to AudioClip as functions, not as finished samples. A new sound needs both a branch in recipe()
 * and its name in the list in install().
 */
#include "scenes/Sounds.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "platform/engine/AudioMixer.h"

namespace scenes {

namespace {

constexpr float kRate = static_cast<float>(qel::AudioMixer::kRate);
constexpr float kTau = 6.2831853f;

std::vector<float> silence(float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f); }

// A one-pole low-pass over white noise: `cutoff` in Hz.
struct Noise {
    // Fixed seeds make the noise repeatable, so a sound comes out the same whenever it is
    // generated.
    std::minstd_rand rng;
    float state = 0, a;
    Noise(unsigned seed, float cutoff) : rng(seed), a(1 - std::exp(-kTau * cutoff / kRate)) {}
    float next() {
        // Maps the generator's output to about -1 to 1. The state then moves by the fraction a
        // towards it, so a lower cutoff gives a smaller a and a duller sound.
        const float white = static_cast<float>(rng()) / static_cast<float>(std::minstd_rand::max()) * 2 - 1;
        state += a * (white - state);
        return state;
    }
};

float tone(float hz, float t) { return std::sin(kTau * hz * t); }
// A soft square: the first odd harmonics, for the jingles' chiptune colour.
float reed(float hz, float t) { return tone(hz, t) + tone(3 * hz, t) / 3 + tone(5 * hz, t) / 8; }

std::vector<float> shot() {
    std::vector<float> s = silence(0.45f);
    Noise crack(1, 5000), body(2, 700);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The 2 ms ramp starts the shot at zero, which avoids a jump on the first sample. Of the
        // layers the crack fades fastest: after 0.1 s it is at 6% while the body is still at 41%.
        const float attack = std::min(1.0f, t / 0.002f);
        s[i] = attack * (0.9f * crack.next() * std::exp(-t * 28) + 1.6f * body.next() * std::exp(-t * 9) +
                         0.7f * tone(70 - 30 * t, t) * std::exp(-t * 14));
    }
    return s;
}

std::vector<float> hit() {
    std::vector<float> s = silence(0.35f);
    Noise n(3, 3000);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The noise dies before the two ringing tones: at 0.1 s its envelope is 0.05 and theirs
        // 0.30.
        s[i] = 0.8f * n.next() * std::exp(-t * 30) + 0.35f * (tone(1850, t) + 0.6f * tone(2760, t)) * std::exp(-t * 12);
    }
    return s;
}

std::vector<float> emptyGun() {
    std::vector<float> s = silence(0.12f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // A second, higher click 50 ms after the first. By then the tone has run 3100 * 0.05 = 155
        // whole cycles, so it enters at a zero crossing; another delay or pitch may lose that.
        const float second = t > 0.05f ? std::exp(-(t - 0.05f) * 160) * tone(3100, t) : 0;
        s[i] = 0.45f * (std::exp(-t * 160) * tone(2400, t) + second);
    }
    return s;
}

std::vector<float> click() {
    std::vector<float> s = silence(0.05f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Because the falling frequency is multiplied by t again inside tone(), the heard pitch
        // drops twice as fast as written: from 1400 Hz to 800 Hz at 0.05 s, not 1100.
        s[i] = 0.35f * tone(1400 - 6000 * t, t) * std::exp(-t * 90);
    }
    return s;
}

std::vector<float> tick() {
    std::vector<float> s = silence(0.06f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        s[i] = 0.3f * tone(1000, t) * std::min(1.0f, t / 0.003f) * std::exp(-t * 50);
    }
    return s;
}

// Notes of `seconds` each (Hz; 0 a rest), each with a short attack and a decay.
std::vector<float> jingle(std::initializer_list<float> notes, float seconds, float last) {
    std::vector<float> s;
    std::size_t n = 0;
    const std::size_t count = notes.size();
    for (float hz : notes) {
        // n is advanced here, so further down n == count marks the final note, which gets its own
        // length and a slower decay. The success jingle lasts 4 * 0.12 + 0.7 = 1.18 s.
        const float length = ++n == count ? last : seconds;
        const std::size_t from = s.size();
        // The added samples are zero, so a rest needs no writing.
        s.resize(from + static_cast<std::size_t>(length * kRate));
        for (std::size_t i = from; i < s.size(); ++i) {
            const float t = static_cast<float>(i - from) / kRate;
            if (hz > 0) s[i] = 0.22f * reed(hz, t) * std::min(1.0f, t / 0.01f) * std::exp(-t * (n == count ? 2.5f : 6));
        }
    }
    return s;
}

// A quiet pad of three chords, a whole number of cycles of each tone, so the loop's seam is silent.
std::vector<float> menuLoop() {
    const float chords[4][3] = {{220, 277.18f, 329.63f}, {196, 246.94f, 293.66f}, {174.61f, 220, 261.63f}, {196, 246.94f, 293.66f}};
    const float each = 2.0f;
    std::vector<float> s = silence(each * 4);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Picks the chord by time: at t = 5, c is 2 and local is 1, the middle of the third chord,
        // where the envelope peaks. The envelope is near zero at both ends of a chord, which also
        // quiets the loop's seam.
        const int c = static_cast<int>(t / each) % 4;
        const float local = std::fmod(t, each);
        // Each chord swells in and out, so the changes blend.
        const float env = std::sin(3.14159265f * local / each);
        float v = 0;
        for (float hz : chords[c]) v += tone(hz, t) + 0.3f * tone(hz * 2.003f, t);
        // Three notes at up to 1.3 each, times 0.035, keep the pad below about 0.14.
        s[i] = 0.035f * env * v;
    }
    return s;
}

// Wind over the range: slow swells of soft noise; the loop starts and ends at the same quiet.
std::vector<float> levelAmbience() {
    std::vector<float> s = silence(6);
    Noise n(7, 400);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The swell's period must equal the buffer's 6 seconds. Its gain then runs from 0.3 up to
        // 1 at 3 s and back to 0.3 at the seam.
        const float swell = 0.5f - 0.5f * std::cos(kTau * t / 6);
        s[i] = 0.12f * n.next() * (0.3f + 0.7f * swell);
    }
    return s;
}

// loops is an output, set on every path; an unknown name gives an empty function and false.
std::function<std::vector<float>()> recipe(std::string_view name, bool& loops) {
    loops = false;
    if (name == "Shot") return shot;
    if (name == "TargetBreak") return hit;
    if (name == "EmptyGun") return emptyGun;
    if (name == "ButtonClick") return click;
    if (name == "Tick") return tick;
    if (name == "LevelComplete") return [] { return jingle({523.25f, 659.25f, 783.99f, 0, 1046.5f}, 0.12f, 0.7f); };
    if (name == "LevelFail") return [] { return jingle({392, 311.13f, 261.63f, 196}, 0.22f, 0.8f); };
    loops = true;
    if (name == "MenuLoop") return menuLoop;
    if (name == "LevelMusic") return levelAmbience;
    loops = false;
    return {};
}

}  // namespace

void Sounds::install() {
    for (const char* name : {"Shot", "TargetBreak", "EmptyGun", "ButtonClick", "Tick", "LevelComplete", "LevelFail", "MenuLoop",
                             "LevelMusic"}) {
        bool loops = false;
        auto make = recipe(name, loops);
        qel::AudioClip::setRecipe(name, std::move(make), loops);
    }
}

const qel::AudioClip* Sounds::clip(std::string_view name) {
    // Installing first lets callers ask for a clip without any set-up call; the recipes are set
    // again on each lookup.
    install();
    return qel::AudioClip::named(name);
}

}  // namespace scenes
