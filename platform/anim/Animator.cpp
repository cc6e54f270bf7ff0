#include "platform/anim/Animator.h"

#include "platform/engine/Time.h"

namespace qel {

namespace {
template <class T, class Map>
const T* param(const Map& params, std::string_view name) {
    auto it = params.find(name);
    return it == params.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

void Animator::SetFloat(std::string_view name, float value) { params_.insert_or_assign(std::string(name), value); }
float Animator::GetFloat(std::string_view name) const {
    const float* v = param<float>(params_, name);
    return v ? *v : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) { params_.insert_or_assign(std::string(name), value); }
int Animator::GetInteger(std::string_view name) const {
    const int* v = param<int>(params_, name);
    return v ? *v : 0;
}
void Animator::SetBool(std::string_view name, bool value) { params_.insert_or_assign(std::string(name), value); }
bool Animator::GetBool(std::string_view name) const {
    const bool* v = param<bool>(params_, name);
    return v && *v;
}
void Animator::SetTrigger(std::string_view name) { params_.insert_or_assign(std::string(name), Trigger{true}); }
void Animator::ResetTrigger(std::string_view name) { params_.insert_or_assign(std::string(name), Trigger{false}); }
bool Animator::GetTrigger(std::string_view name) const {
    const Trigger* t = param<Trigger>(params_, name);
    return t && t->set;
}
bool Animator::consumeTrigger(std::string_view name) {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    Trigger* t = std::get_if<Trigger>(&it->second);
    if (!t || !t->set) return false;
    t->set = false;
    return true;
}
bool Animator::HasParameter(std::string_view name) const { return params_.find(name) != params_.end(); }

void Animator::Play(std::string state) {
    state_ = std::move(state);
    stateTime_ = 0;
}

void Animator::update() {
    const float dt = Time::deltaTime() * speed;
    stateTime_ += dt;
    if (driver) driver(*this, dt);
}

}  // namespace qel
