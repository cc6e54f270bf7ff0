/*
 * Stores typed parameters in a list that the setters and getters reach through find, and hands
 * them to the driver once per update. Setters add a missing name or overwrite its value, type
 * included.
 */
#include "platform/anim/Animator.h"

#include <utility>

#include "platform/engine/Time.h"

namespace qel {

Animator::Param* Animator::find(std::string_view name) {
    // Reuses the const search; casting const away is valid because this object is not const here.
    return const_cast<Param*>(std::as_const(*this).find(name));
}

const Animator::Param* Animator::find(std::string_view name) const {
    for (const Param& p : params_)
        if (p.first == name) return &p;
    return nullptr;
}

// Adding may reallocate the list, so a pointer from find must not be kept across a set.
void Animator::set(std::string_view name, Value value) {
    if (Param* p = find(name)) p->second = value;
    else params_.emplace_back(std::string(name), value);
}

void Animator::SetFloat(std::string_view name, float value) { set(name, value); }
float Animator::GetFloat(std::string_view name) const {
    const Param* p = find(name);
    // get_if matches the exact type without converting: after SetInteger("n", 3), GetFloat("n")
    // gives 0.
    const float* v = p ? std::get_if<float>(&p->second) : nullptr;
    return v ? *v : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) { set(name, value); }
int Animator::GetInteger(std::string_view name) const {
    const Param* p = find(name);
    const int* v = p ? std::get_if<int>(&p->second) : nullptr;
    return v ? *v : 0;
}
void Animator::SetBool(std::string_view name, bool value) { set(name, value); }
bool Animator::GetBool(std::string_view name) const {
    const Param* p = find(name);
    const bool* v = p ? std::get_if<bool>(&p->second) : nullptr;
    return v && *v;
}
void Animator::SetTrigger(std::string_view name) { set(name, Trigger{true}); }
// Creates the parameter if it is missing, so HasParameter is true afterwards.
void Animator::ResetTrigger(std::string_view name) { set(name, Trigger{false}); }
bool Animator::GetTrigger(std::string_view name) const {
    const Param* p = find(name);
    const Trigger* t = p ? std::get_if<Trigger>(&p->second) : nullptr;
    return t && t->set;
}
bool Animator::consumeTrigger(std::string_view name) {
    Param* p = find(name);
    Trigger* t = p ? std::get_if<Trigger>(&p->second) : nullptr;
    if (!t || !t->set) return false;
    t->set = false;
    return true;
}
bool Animator::HasParameter(std::string_view name) const { return find(name) != nullptr; }

void Animator::Play(std::string state) {
    state_ = std::move(state);
    stateTime_ = 0;
}

void Animator::update() {
    // Speed scales both the state time and the driver's dt: at speed 0.5, a 0.02 s frame counts as
    // 0.01.
    const float dt = Time::deltaTime() * speed;
    stateTime_ += dt;
    // The driver runs last, so it sees a stateTime that includes this frame, and a Play it makes
    // leaves stateTime at 0.
    if (driver) driver(*this, dt);
}

}  // namespace qel
