#include "platform/engine/ComponentRegistry.h"

#include <stdexcept>

#include "platform/engine/Component.h"

namespace qel {

std::uint16_t ComponentRegistry::nextId() {
    static std::uint16_t last = 0;
    if (last == UINT16_MAX) throw std::length_error("too many component registries");
    return ++last;
}

void ComponentRegistry::add(Component& c) {
    c.registrySlot_ = static_cast<std::uint32_t>(members_.size());
    members_.push_back(&c);
}

void ComponentRegistry::remove(Component& c) {
    Component* last = members_.back();
    members_[c.registrySlot_] = last;
    last->registrySlot_ = c.registrySlot_;
    members_.pop_back();
}

void ComponentRegistry::clear() { members_.clear(); }

}  // namespace qel
