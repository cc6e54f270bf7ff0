#pragma once
// Animation parameters of an object: named float, int, bool and trigger values that scene code sets and
// an animation reads, a playback speed, and the current state's name. What a scene's animation does
// with them is its driver, run every frame while the animator is enabled and active, with the frame
// time scaled by `speed`.
//
//   auto& anim = bar.addComponent<qel::Animator>();
//   anim.driver = [img = bar.getComponent<qel::Image>()](qel::Animator& a, float dt) {
//       img->fillAmount = std::min(1.0f, img->fillAmount + a.GetFloat("Barspeed") * dt / 100);
//   };
//   anim.SetFloat("Barspeed", 10);
//   anim.SetTrigger("Open");  ...  if (anim.consumeTrigger("Open")) show();
//
// A parameter exists once set; reading one that does not, or reading it as another type, gives 0 or
// false. Setting a name with another type replaces the parameter.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Component.h"

namespace qel {

class Animator : public Component {
public:
    float speed = 1;
    std::function<void(Animator&, float dt)> driver;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Whether the trigger is set, without clearing it.
    bool GetTrigger(std::string_view name) const;
    // True once per SetTrigger: clears the trigger as a transition would.
    bool consumeTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Starts the named state; stateTime counts scaled seconds since.
    void Play(std::string state);
    const std::string& currentState() const { return state_; }
    float stateTime() const { return stateTime_; }

    void update() override;

private:
    struct Trigger {
        bool set = false;
    };
    using Value = std::variant<float, int, bool, Trigger>;
    using Param = std::pair<std::string, Value>;
    // A handful of names read every frame by the driver: a list searched in order beats a tree.
    std::vector<Param> params_;
    Param* find(std::string_view name);
    const Param* find(std::string_view name) const;
    void set(std::string_view name, Value value);
    std::string state_;
    float stateTime_ = 0;
};

}  // namespace qel
