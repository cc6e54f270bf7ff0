#pragma once
// Named animation clips played one at a time, as the legacy animation component does: Play starts a
// clip, CrossFade blends into one over a time (the new clip counts as playing at once), PlayQueued
// starts one when the current clip ends (at once when none plays). Each clip has a length and a
// playback speed; a clip at its end stops unless it loops.
//
//   auto& a = body.addComponent<qel::Animation>();
//   a.AddClip("Run", 0.8f, true);  a.AddClip("died", 1.5f);
//   a.PlayQueued("Idle");  a.CrossFade("Run", 0.3f);
//   a["died"].speed = 0.3f;

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace qel {

class Animation : public Component {
public:
    struct State {
        float length = 1;
        float speed = 1;
        bool loop = false;
        float time = 0;
    };

    void AddClip(const std::string& name, float length, bool loop = false);
    // The clip's state, made on first use.
    State& operator[](const std::string& name) { return clips_[name]; }
    bool Play(const std::string& name);
    void CrossFade(const std::string& name, float fadeLength);
    void PlayQueued(const std::string& name);
    bool IsPlaying(const std::string& name) const { return playing_ == name; }
    const std::string& playing() const { return playing_; }
    // The clip being faded into and the seconds of fading left; 0 when none.
    float fadeLeft() const { return fadeLeft_; }

    void update() override;

private:
    std::map<std::string, State> clips_;
    std::string playing_;
    std::vector<std::string> queue_;
    float fadeLeft_ = 0;
};

}  // namespace qel
