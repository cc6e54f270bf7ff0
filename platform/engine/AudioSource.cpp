/*
 * Starts mixer voices for a source, with volume and pan fixed at the start. Only the voice begun
 * by Play() is remembered, so Stop() and disabling end that one while one-shots play out.
 */
#include "platform/engine/AudioSource.h"

#include <algorithm>

#include "platform/engine/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace qel {

float AudioSource::panOf(Vec3 point) {
    const GameObject* cam = engine().findWithTag("MainCamera");
    if (!cam) return 0;
    const Vec3 to = point - cam->transform().position();
    const float d = to.length();
    if (d < 1e-3f) return 0;
    // Sideways share of the direction, scaled so neither channel goes silent: 3 right and 4 ahead
    // gives 3/5 * 0.8 = 0.48.
    return std::clamp(to.dot(cam->transform().right()) / d, -1.0f, 1.0f) * 0.8f;
}

void AudioSource::PlayOneShot(const AudioClip* shot) {
    if (!shot) return;
    ++oneShots_;
    last_ = shot;
    AudioMixer::instance().play(*shot, volume, panOf(transform().position()), false);
}

void AudioSource::PlayClipAtPoint(const AudioClip* shot, Vec3 point, float volume) {
    if (shot) AudioMixer::instance().play(*shot, volume, panOf(point), false);
}

void AudioSource::Play() {
    playing_ = true;
    // A voice still sounding is not restarted; a finished or refused one (-1) is started anew.
    if (clip && (voice_ < 0 || !AudioMixer::instance().playing(voice_)))
        voice_ = AudioMixer::instance().play(*clip, volume, panOf(transform().position()), clip->loops);
}

void AudioSource::Stop() {
    playing_ = false;
    if (voice_ >= 0) AudioMixer::instance().stop(voice_);
    voice_ = -1;
}

// Unlike Stop(), leaves playing_ as it was.
void AudioSource::onDisable() {
    if (voice_ >= 0) AudioMixer::instance().stop(voice_);
    voice_ = -1;
}

}  // namespace qel
