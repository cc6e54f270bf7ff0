/*
 * Advances the one playing clip each frame by the frame time and its speed. At the clip's end,
 * update starts the next queued clip, wraps a loop, or stops.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace qel {

void Animation::AddClip(const std::string& name, float length, bool loop) {
    // Adding an existing name again changes only length and loop; its speed and time stay.
    State& s = clips_[name];
    s.length = length;
    s.loop = loop;
}

bool Animation::Play(const std::string& name) {
    playing_ = name;
    clips_[name].time = 0;
    fadeLeft_ = 0;
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
    // Fading into the clip already playing keeps it where it is.
    if (playing_ == name) return;
    playing_ = name;
    clips_[name].time = 0;
    fadeLeft_ = std::max(fadeLength, 0.0f);
}

void Animation::PlayQueued(const std::string& name) {
    if (playing_.empty()) Play(name);
    else queue_.push_back(name);
}

void Animation::update() {
    if (playing_.empty()) return;
    const float dt = Time::deltaTime();
    fadeLeft_ = std::max(0.0f, fadeLeft_ - dt);
    State& s = clips_[playing_];
    s.time += dt * s.speed;
    if (s.time < s.length) return;
    if (s.loop && queue_.empty()) {
        // Keeps the overshoot when wrapping: length 0.8 and time 2.0 give 2 whole loops, leaving
        // 0.4.
        s.time = s.length > 0 ? s.time - s.length * static_cast<float>(static_cast<int>(s.time / s.length)) : 0;
        return;
    }
    if (!queue_.empty()) {
        // Copied, because erase destroys the element before Play reads the name.
        const std::string next = queue_.front();
        queue_.erase(queue_.begin());
        Play(next);
        return;
    }
    s.time = s.length;
    playing_.clear();
}

}  // namespace qel
